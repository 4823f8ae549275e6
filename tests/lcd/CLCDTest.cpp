/*
 * Drives the LCD read-out class through picture boxes on an in-memory form and compares what each
 * box holds, pixel by pixel, with an image built separately from model cells. A test usually makes
 * a box, attaches a read-out to it, assigns settings or captions, and passes the box's persistent
 * image to the comparison. The fixture swaps the message box and dialog services for recording
 * ones, so reports and colour choices are checked as data. Later tests count the holders of shared
 * recoloured strips and reach the class through its automation interface. State carries over from
 * one caption to the next, so the order of the steps within a test matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "automation/InterfaceInfo.h"
#include "lcd/CLCD.h"
#include "lcd/StripCache.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Recorders.h"
#include "platform/raster/Blit.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/RasterOp.h"
#include "tests/lcd/StripModel.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/LiveHeap.h"

using namespace lcd_test;
using automation::MemberKind;
using automation::Variant;
using automation::VariantType;
using lcd::CLCD;
using platform::PictureBox;
using platform::Rgb;

namespace {

constexpr Colour kGreen = Rgb(0, 255, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);
// The three colours are lit, background and unlit. The unlit values expected in these tests follow
// a bitwise mix per channel, (192 AND fore) OR (63 AND back), not an average. Green on black gives
// 0, 192, 0, black on white gives 63 in each channel, and white on (0, 0, 128) gives 192 in blue
// because 63 AND 128 is 0.
const Colours kGreenOnBlack{kGreen, 0, Rgb(0, 192, 0)};

constexpr const char* kNoContainer = "The Container property has not been set!";
constexpr const char* kNotAPictureBox = "LCD container is not a PictureBox!";

// Drawn cell sizes in pixels. Digits and letters take the wide cell, the point, colon and comma
// the narrow one.
struct Geometry {
  int glyphHeight;
  int wide;
  int narrow;
};
// Other heights scale these widths and round them: at height 17 the wide cell is 17 * 14 / 25 =
// 9.52, so 10, and the narrow one 17 * 5 / 25 = 3.4, so 3.
constexpr Geometry kStripSize{25, 14, 5};

// Names an image for the block copies while it lives.
class ImageHandle {
 public:
  // Only the address of the image is registered, so the image has to outlive the handle. Declaring
  // the handle after its image gives that order, since locals are destroyed in reverse.
  explicit ImageHandle(Image& image) : handle_(platform::DeviceContexts::Register(&image)) {}
  ~ImageHandle() { platform::DeviceContexts::Unregister(handle_); }
  // A copy would unregister the same handle a second time when it is destroyed.
  ImageHandle(const ImageHandle&) = delete;
  ImageHandle& operator=(const ImageHandle&) = delete;
  platform::HDC Handle() const { return handle_; }

 private:
  platform::HDC handle_;
};

// What a box's inside shows for `glyphs` (codes of StripModel.h): each cell
// stretched to its drawn size, laid rightwards from `start`, or leftwards
// from it when `fromRight`.
Image Expected(const Image& inside, std::string_view glyphs, int start, bool fromRight, Geometry g, bool unlitShown,
               const Colours& colours) {
  Image expected(inside.Width(), inside.Height(), colours.back);
  ImageHandle target(expected);
  int pen = start;
  // Draws one cell and moves the pen past it. The model cell is made at strip size, 25 pixels
  // high, and the stretch brings it to the size given by the geometry.
  auto place = [&](char glyph) {
    Image cell = ModelCell(glyph, unlitShown, colours);
    ImageHandle source(cell);
    const int w = IsNarrow(glyph) ? g.narrow : g.wide;
    // Going leftwards, the pen is the column just after the cell. With start 99 and a width of 14
    // the cell covers columns 85 to 98, and column 99 stays background.
    const int x = fromRight ? pen - w : pen;
    pen = fromRight ? x : pen + w;
    platform::StretchBlt(target.Handle(), x, 0, w, g.glyphHeight, source.Handle(), 0, 0, cell.Width(), 25,
                         platform::SRCCOPY);
  };
  // The last glyph is the one that touches the right edge, so the text is walked backwards while
  // the pen moves left.
  if (fromRight) {
    for (auto it = glyphs.rbegin(); it != glyphs.rend(); ++it) place(*it);
  } else {
    for (char glyph : glyphs) place(glyph);
  }
  return expected;
}

Image Blank(const Image& inside, Colour back) { return Image(inside.Width(), inside.Height(), back); }

// Compares sizes before pixels, so the loops read both images within the same bounds. On a
// mismatch it reports the number of differing pixels and the first one in row order, which usually
// shows which cell is wrong.
testing::AssertionResult SameImage(const Image& actual, const Image& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height() << ", expected "
                                       << expected.Width() << "x" << expected.Height();
  }
  int wrong = 0;
  std::string first;
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      if (actual.Pixel(x, y) == expected.Pixel(x, y)) continue;
      // The count is tested before it is increased, so the position is recorded for the first
      // difference alone.
      if (wrong++ == 0) {
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(actual.Pixel(x, y)) +
                ", expected " + std::to_string(expected.Pixel(x, y));
      }
    }
  }
  if (wrong == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << wrong << " pixels differ; first " << first;
}

using test_support::ErrorOf;

// Each scope is given the address of the recorder declared just before it, and members are
// destroyed in reverse, so a recorder outlives the scope that refers to it. The form comes later
// still and is destroyed while both services are in place.
class CLCDTest : public testing::Test {
 protected:
  platform::RecordingMessageBox boxes;
  platform::ServiceScope<platform::MessageBoxService> boxScope{&boxes};
  platform::ScriptedDialogs dialogs;
  platform::ServiceScope<platform::DialogService> dialogScope{&dialogs};
  // Bounds are in twips at 15 to the pixel, so the form measures 400 x 300 pixels. It has no
  // border of its own.
  std::shared_ptr<platform::Form> form = [] {
    auto f = std::make_shared<platform::Form>("frmTest");
    f->BorderStyle(platform::FormBorder::kNone);
    f->Move(0, 0, 400 * 15, 300 * 15);
    return f;
  }();
  int boxCount = 0;

  // A picture box of outer size w x h pixels on the form, or inside `holder`.
  std::shared_ptr<PictureBox> Box(int w, int h, std::int16_t borderStyle = 0, std::int16_t appearance = 0,
                                  platform::Surface* holder = nullptr) {
    auto box = form->Add<PictureBox>("Picture" + std::to_string(++boxCount), -1, holder);
    box->BorderStyle(borderStyle);
    box->Appearance(appearance);
    box->SetBoundsTwips(0, 0, w * 15.0, h * 15.0);
    return box;
  }

  // An object drawing from the left at the strip's own size, in green on black.
  std::shared_ptr<CLCD> Lcd(const std::shared_ptr<PictureBox>& box, std::int16_t alignment = 0,
                            std::int16_t mode = 2) {
    // Mode 2 keeps both sizes, mode 1 fits the read-out to the box and mode 0 fits the box to the
    // read-out. The container is assigned last, so the settings are already in place when the box
    // is first cleared. The background and the unlit segments keep their defaults, black and not
    // shown.
    auto lcd = std::make_shared<CLCD>();
    lcd->AutoSize(mode);
    lcd->Alignment(alignment);
    lcd->ForeColor(kGreen);
    lcd->Container(box);
    return lcd;
  }
};

// Every glyph and lit separator in both bands, and what the recolouring makes
// of the strip's grey for each pair of colours.
TEST_F(CLCDTest, EveryGlyphInBothBandsInEachColourPair) {
  struct Case {
    const char* name;
    bool assign;
    Colours colours;
  };
  // The first case assigns no colours and so checks the defaults of a new object. The system
  // colours are given unresolved, while their unlit colour is already the resolved mix.
  const Case cases[] = {
      {"defaults: red on black", false, {Rgb(255, 0, 0), 0, Rgb(192, 0, 0)}},
      {"white on black reproduces the strip", true, {kWhite, 0, kStripGrey}},
      {"green on black", true, kGreenOnBlack},
      {"black on white", true, {0, kWhite, Rgb(63, 63, 63)}},
      {"equal colours give a solid area", true, {Rgb(51, 102, 153), Rgb(51, 102, 153), Rgb(51, 102, 153)}},
      {"system colours as they resolve", true, {0x80000002, 0x80000005, Rgb(63, 63, 191)}},
  };
  const std::string all = "0123456789- AP.:,";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The width holds the whole text exactly: 14 wide cells of 14 pixels and 3 narrow ones of 5
    // make 196 + 15 = 211.
    auto box = Box(211, 25);
    auto lcd = std::make_shared<CLCD>();
    lcd->AutoSize(2);
    lcd->Alignment(0);
    if (c.assign) {
      lcd->ForeColor(c.colours.fore);
      lcd->BackColor(c.colours.back);
    }
    lcd->Container(box);
    // The box holds resolved colours, so the model must be painted with them and not with the
    // system colour codes that were assigned.
    Colours resolved{platform::ResolveColour(c.colours.fore), platform::ResolveColour(c.colours.back),
                     c.colours.unlit};
    // Both bands are drawn by the same object, so the second pass also shows that switching the
    // unlit segments off takes effect on a strip already in use.
    for (bool unlitShown : {true, false}) {
      lcd->ShowUnlitSegments(unlitShown);
      lcd->Caption(all);
      const Image& inside = box->PersistentImage();
      EXPECT_TRUE(SameImage(inside, Expected(inside, all, 0, false, kStripSize, unlitShown, resolved)))
          << "unlit shown " << unlitShown;
    }
  }
}

// Checks where the cells land and how large they are. The table gives the characters expected to
// be drawn, the pen's starting column and the cell sizes, all worked out by hand and not taken
// from the class.
TEST_F(CLCDTest, LayoutByAlignmentSizeAndCellTable) {
  struct Case {
    const char* name;
    std::int16_t alignment;
    std::int16_t mode;
    int width, height;
    std::int16_t borderStyle, appearance;
    bool inFrame;
    const char* caption;
    const char* shows;
    int start;
    Geometry geometry;
  };
  // Fitted heights are the outer height less the border: 21 - 4 = 17 in 3-D, 23 - 2 = 21 flat. The
  // centred clock takes 6 * 10 + 2 * 3 = 66 of 109 inner columns, so it starts at 43 / 2 = 21.
  // Eight eights need 112 of 105 columns, and -7 / 2 truncates to -3. The literal with high bytes
  // is split because the hex escape would otherwise take the following 2 as one more digit.
  const Case cases[] = {
      {"right alignment leaves the last column", 1, 2, 100, 25, 0, 0, false, "7", "7", 99, kStripSize},
      {"centred clock at glyph height 17", 2, 1, 113, 21, 1, 1, false, "12:34:56", "12:34:56", 21, {17, 10, 3}},
      {"fitted to a 3-D box on its form", 0, 1, 113, 21, 1, 1, false, "8:8", "8:8", 0, {17, 10, 3}},
      {"fitted to a 3-D box inside a frame", 0, 1, 113, 21, 1, 1, true, "8:8", "8:8", 0, {17, 10, 3}},
      {"fitted to a flat box", 0, 1, 100, 23, 1, 0, false, "8.8", "8.8", 0, {21, 12, 4}},
      {"fitted to a borderless box", 0, 1, 100, 12, 0, 0, false, "8,8", "8,8", 0, {12, 7, 2}},
      {"time with a suffix passes over M", 0, 2, 120, 25, 0, 0, false, "12:30 PM", "12:30 P", 0, kStripSize},
      {"tick for a comma, point at the bottom", 0, 2, 120, 25, 0, 0, false, "1,234.5", "1,234.5", 0, kStripSize},
      {"letters in either case", 0, 2, 120, 25, 0, 0, false, "1a2p", "1A2P", 0, kStripSize},
      {"other characters take no room", 0, 2, 120, 25, 0, 0, false, "x1\xE2\x82\xAC" "2\x7F\xFFq", "12", 0,
       kStripSize},
      {"keeping sizes draws full cells at the top", 0, 2, 100, 40, 1, 1, false, "42", "42", 0, kStripSize},
      {"too wide to the right loses the first characters", 1, 2, 50, 25, 0, 0, false, "123456", "123456", 49,
       kStripSize},
      {"too wide to the left loses the last characters", 0, 2, 50, 25, 0, 0, false, "123456", "123456", 0,
       kStripSize},
      {"too wide centred loses both ends", 2, 2, 105, 25, 0, 0, false, "88888888", "88888888", -3, kStripSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<PictureBox> frame;
    // The frame is another picture box. It is kept in a variable outside the condition so that it
    // lives as long as the box placed in it.
    if (c.inFrame) frame = Box(200, 60);
    auto box = Box(c.width, c.height, c.borderStyle, c.appearance, frame.get());
    auto lcd = Lcd(box, c.alignment, c.mode);
    lcd->Caption(c.caption);
    // Modes 1 and 2 must leave the box alone; only mode 0 may change its height.
    EXPECT_EQ(box->HeightTwips(), c.height * 15.0) << "the box keeps its size";
    const Image& inside = box->PersistentImage();
    EXPECT_TRUE(SameImage(inside, Expected(inside, c.shows, c.start, c.alignment == 1, c.geometry, false,
                                           kGreenOnBlack)));
    // The property returns the text as assigned, including characters that have no cell and were
    // passed over in drawing.
    EXPECT_EQ(lcd->Caption(), c.caption);
  }
}

// In mode 0 the box takes the height of a full cell, 25 pixels, plus its border above and below,
// whatever height it had before.
TEST_F(CLCDTest, FittingTheBoxSetsItsOuterHeightByBorder) {
  struct Case {
    const char* name;
    std::int16_t borderStyle, appearance;
    bool inFrame;
    int outer;
  };
  // The border adds nothing, 1 pixel a side when flat (25 + 2 = 27) or 2 pixels a side in 3-D (25
  // + 4 = 29). Being inside a frame makes no difference.
  const Case cases[] = {
      {"borderless", 0, 0, false, 25},
      {"flat single border", 1, 0, false, 27},
      {"three-dimensional border", 1, 1, false, 29},
      {"three-dimensional border inside a frame", 1, 1, true, 29},
  };
  // A form scale other than pixels or twips shows that the measuring does not depend on the form's
  // unit and that the unit is unchanged afterwards.
  form->ScaleMode(platform::ScaleMode::Inches);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<PictureBox> frame;
    if (c.inFrame) frame = Box(200, 60);
    auto box = Box(120, 60, c.borderStyle, c.appearance, frame.get());
    auto lcd = Lcd(box, 1, 0);
    lcd->Caption("88");
    EXPECT_EQ(box->HeightTwips(), c.outer * 15.0);
    EXPECT_EQ(form->ScaleMode(), static_cast<std::int16_t>(platform::ScaleMode::Inches)) << "form scale restored";
    const Image& inside = box->PersistentImage();
    EXPECT_TRUE(SameImage(inside, Expected(inside, "88", inside.Width() - 1, true, kStripSize, false, kGreenOnBlack)));
  }
}

// Follows the measured cell size through changes of container. In mode 0 it stays valid once
// found, while in mode 1 it becomes stale when the height of the box changes.
TEST_F(CLCDTest, CellSizeIsMeasuredOnlyWhenStale) {
  // Fitting the box: a second box is left alone, the size still being valid.
  auto first = Box(120, 60, 1, 1);
  auto second = Box(120, 60, 1, 1);
  auto lcd = Lcd(first, 0, 0);
  lcd->Caption("1");
  EXPECT_EQ(first->HeightTwips(), 29 * 15.0);
  lcd->Container(second);
  lcd->Caption("2");
  // The first caption already settled the cell size, so the second box is not fitted and keeps its
  // 60 pixels. The caption is still drawn there at strip size.
  EXPECT_EQ(second->HeightTwips(), 60 * 15.0);
  const Image& inside = second->PersistentImage();
  EXPECT_TRUE(SameImage(inside, Expected(inside, "2", 0, false, kStripSize, false, kGreenOnBlack)));

  // Fitting the read-out: a box of another height, or the same box resized,
  // is measured again at the next caption.
  auto small = Box(113, 21, 1, 1);
  // The inside is 31 - 4 = 27 high, which gives widths of 15.12 and 5.4, rounded to 15 and 5.
  // Cells kept from the small box would be 17 high.
  auto tall = Box(113, 31, 1, 1);
  auto fitted = Lcd(small, 0, 1);
  fitted->Caption("5");
  fitted->Container(tall);
  fitted->Caption("5");
  EXPECT_TRUE(SameImage(tall->PersistentImage(),
                        Expected(tall->PersistentImage(), "5", 0, false, {27, 15, 5}, false, kGreenOnBlack)));
  // Resizing does not go through the read-out, so the change can only be noticed at the next
  // caption. The inside is now 16 - 4 = 12 high, with cells 7 and 2 wide.
  tall->SetBoundsTwips(0, 0, 113 * 15.0, 16 * 15.0);
  fitted->Caption("5");
  EXPECT_TRUE(SameImage(tall->PersistentImage(),
                        Expected(tall->PersistentImage(), "5", 0, false, {12, 7, 2}, false, kGreenOnBlack)));
}

TEST_F(CLCDTest, CellsWithoutAreaOrAnUnknownAlignmentDrawNothing) {
  struct Case {
    const char* name;
    int height;
    std::int16_t mode;
    std::int16_t alignment;
  };
  // A 3-D border takes 4 pixels, so the first two boxes leave heights of 0 and -2. Mode 5 measures
  // nothing, and a new object has no earlier size to fall back on. The last two have a valid size
  // but no known place to start.
  const Case cases[] = {
      {"box no taller than its border", 4, 1, 0},
      {"box shorter than its border", 2, 1, 1},
      {"unknown mode before any size", 40, 5, 2},
      {"alignment 3", 40, 2, 3},
      {"alignment -1", 40, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto box = Box(100, c.height, 1, 1);
    auto lcd = Lcd(box, c.alignment, c.mode);
    lcd->Caption("88:88");
    // The caption and the alignment are stored even though nothing can be drawn, and no error is
    // raised.
    EXPECT_EQ(lcd->Caption(), "88:88");
    EXPECT_EQ(lcd->Alignment(), c.alignment);
    EXPECT_TRUE(SameImage(box->PersistentImage(), Blank(box->PersistentImage(), 0)));
  }
}

// Colons blink and the read-out flashes from one update to the next;
// Redisplay and Cls count as updates, assigning a property does not.
TEST_F(CLCDTest, PhasesAlternateWithEveryUpdate) {
  // Set, Redisplay and Cls are updates that advance the phase. Blink and Flash assign a property,
  // and the box must look the same before and after them.
  enum Kind { Set, Redisplay, Cls, Blink, Flash };
  struct Step {
    Kind kind;
    const char* text;  // the caption assigned
    const char* shows;
    bool on = false;
  };
  // Each run makes its own box and read-out, so both sequences start from a fresh phase. After
  // each step the whole box is compared, including the steps that should change nothing.
  auto run = [&](const std::vector<Step>& steps, bool unlitShown) {
    auto box = Box(120, 25);
    auto lcd = Lcd(box);
    lcd->ShowUnlitSegments(unlitShown);
    int number = 0;
    for (const Step& step : steps) {
      SCOPED_TRACE("step " + std::to_string(++number) + ", unlit shown " + std::to_string(unlitShown));
      switch (step.kind) {
        case Set: lcd->Caption(step.text); break;
        case Redisplay: lcd->Redisplay(); break;
        case Cls: lcd->Cls(); break;
        case Blink: lcd->BlinkColon(step.on); break;
        case Flash: lcd->FlashDigits(step.on); break;
      }
      const Image& inside = box->PersistentImage();
      EXPECT_TRUE(SameImage(inside, Expected(inside, step.shows, 0, false, kStripSize, unlitShown, kGreenOnBlack)));
    }
  };
  // A semicolon stands for a colon in its dark phase, which keeps its cell so the digits do not
  // shift. The first update after switching on is dark. Cls shows nothing but uses up the lit
  // phase, so the caption after it is dark again. Switching off leaves the dark picture until the
  // next update, and switching on twice does not skip a phase.
  const std::vector<Step> blinking = {
      {Blink, "", "", true},
      {Set, "12:34:56", "12;34;56"},
      {Set, "12:34:57", "12:34:57"},
      {Redisplay, "", "12;34;57"},
      {Cls, "", ""},
      {Set, "12:34:58", "12;34;58"},
      {Blink, "", "12;34;58", false},
      {Set, "12:34:59", "12:34:59"},
      {Set, "12:35:00", "12:35:00"},
      {Blink, "", "12:35:00", true},
      {Blink, "", "12:35:00", true},
      {Set, "12:35:01", "12;35;01"},
  };
  // Flashing blanks the whole text, not just the digits: a space stands for a blank wide cell, and
  // the underscore, semicolon and apostrophe for a blank point, colon and comma. Switching off in
  // the blank phase leaves the box blank until the next update.
  const std::vector<Step> flashing = {
      {Flash, "", "", true},
      {Set, "1.2:3", " _ ; "},
      {Set, "1.2:3", "1.2:3"},
      {Redisplay, "", " _ ; "},
      {Flash, "", " _ ; ", false},
      {Set, "4", "4"},
      {Set, "4", "4"},
      {Flash, "", "4", true},
      {Set, "5,6", " ' "},
  };
  for (bool unlitShown : {false, true}) {
    run(blinking, unlitShown);
    run(flashing, unlitShown);
  }
}

// Separates redraws caused by a setting from updates. The former repeat the current phase with the
// stored caption, so the colon stays dark through both property changes.
TEST_F(CLCDTest, RedrawingSettingsKeepThePhasesAndTheStoredCaption) {
  auto box = Box(100, 25);
  auto lcd = Lcd(box);
  lcd->BlinkColon(true);
  lcd->Caption("1:2");
  // Held by reference, so the same name shows the box after each later drawing without being
  // fetched again.
  const Image& inside = box->PersistentImage();
  EXPECT_TRUE(SameImage(inside, Expected(inside, "1;2", 0, false, kStripSize, false, kGreenOnBlack)));
  lcd->ShowUnlitSegments(true);
  EXPECT_TRUE(SameImage(inside, Expected(inside, "1;2", 0, false, kStripSize, true, kGreenOnBlack)));
  lcd->Alignment(1);
  EXPECT_TRUE(SameImage(inside, Expected(inside, "1;2", 99, true, kStripSize, true, kGreenOnBlack)));

  // An empty caption clears the box and leaves the stored text alone. It still counts as an
  // update: it uses up the lit phase, which is why the redisplay after it shows the dark colon and
  // not the lit one.
  lcd->Caption("");
  EXPECT_TRUE(SameImage(inside, Blank(inside, 0)));
  EXPECT_EQ(lcd->Caption(), "1:2");
  lcd->Redisplay();
  EXPECT_TRUE(SameImage(inside, Expected(inside, "1;2", 99, true, kStripSize, true, kGreenOnBlack)));

  // With nothing stored yet, a redraw only clears.
  auto other = Box(100, 25);
  auto fresh = Lcd(other);
  // The mark makes the clearing visible, since the box was already blank from the container's
  // assignment.
  other->PSet(5, 5, kWhite);
  fresh->ShowUnlitSegments(true);
  EXPECT_TRUE(SameImage(other->PersistentImage(), Blank(other->PersistentImage(), 0)));
  EXPECT_TRUE(boxes.shown.empty());
}

// Colours, alignment, mode and even a cancelled dialog are accepted without a container and raise
// no message. They reach the box when it is assigned.
TEST_F(CLCDTest, SettingsBeforeTheContainerApplyWhenItIsAssigned) {
  auto lcd = std::make_shared<CLCD>();
  lcd->ForeColor(kGreen);
  lcd->BackColor(Rgb(0, 0, 64));
  lcd->Alignment(0);
  lcd->ShowUnlitSegments(true);
  lcd->AutoSize(2);
  lcd->SelectForeColor();  // cancelled: no dialog answer queued
  EXPECT_TRUE(boxes.shown.empty());

  auto box = Box(100, 25);
  // White differs from the read-out's own background, so the later check shows that the read-out's
  // colour replaces the one the box had.
  box->BackColor(kWhite);
  lcd->Container(box);
  EXPECT_TRUE(box->AutoRedraw());
  EXPECT_EQ(box->ScaleMode(), static_cast<std::int16_t>(platform::ScaleMode::Pixels));
  EXPECT_EQ(box->BackColor(), Rgb(0, 0, 64));
  const Image& inside = box->PersistentImage();
  EXPECT_TRUE(SameImage(inside, Blank(inside, Rgb(0, 0, 64)))) << "assigning the container clears it";
  lcd->Caption("0");
  EXPECT_TRUE(SameImage(inside, Expected(inside, "0", 0, false, kStripSize, true,
                                         {kGreen, Rgb(0, 0, 64), Rgb(0, 192, 0)})));
}

TEST_F(CLCDTest, ColourChangesBlankTheReadoutAndDialogChoicesRedrawIt) {
  auto box = Box(100, 25);
  auto lcd = Lcd(box);
  lcd->Caption("12");
  const Image& inside = box->PersistentImage();

  // Assigning a colour clears the box without redrawing the caption, unlike a colour picked in the
  // dialog, which redraws the stored caption at once.
  lcd->ForeColor(kWhite);
  EXPECT_TRUE(SameImage(inside, Blank(inside, 0))) << "blank until the next caption";
  lcd->Caption("12");
  EXPECT_TRUE(SameImage(inside, Expected(inside, "12", 0, false, kStripSize, false, {kWhite, 0, kStripGrey})));

  // Answers are queued before the call that uses them. The request must open on white, the colour
  // held at that moment, before green replaces it.
  dialogs.colourAnswers.push_back(kGreen);
  lcd->SelectForeColor();
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].title, "Select Color");
  EXPECT_EQ(dialogs.requests[0].flags, 1);
  EXPECT_EQ(dialogs.requests[0].colour, kWhite);
  EXPECT_EQ(lcd->ForeColor(), kGreen);
  EXPECT_TRUE(SameImage(inside, Expected(inside, "12", 0, false, kStripSize, false, kGreenOnBlack)));

  dialogs.colourAnswers.push_back(Rgb(0, 0, 128));
  lcd->SelectBackColor();
  EXPECT_EQ(lcd->BackColor(), Rgb(0, 0, 128));
  EXPECT_TRUE(SameImage(inside, Expected(inside, "12", 0, false, kStripSize, false,
                                         {kGreen, Rgb(0, 0, 128), Rgb(0, 192, 0)})));

  // A cancel or the same colour changes nothing: a mark drawn into the box survives.
  box->PSet(90, 20, kWhite);
  // A copy, not a reference: comparing the image with a reference to itself could never fail. Any
  // clearing or redrawing would wipe the mark and make the two differ.
  const Image before = inside;
  // An empty answer stands for a cancel. The second answer is the background already held, which
  // must be treated as no change.
  dialogs.colourAnswers.push_back(std::nullopt);
  lcd->SelectForeColor();
  dialogs.colourAnswers.push_back(Rgb(0, 0, 128));
  lcd->SelectBackColor();
  EXPECT_EQ(lcd->ForeColor(), kGreen);
  EXPECT_EQ(lcd->BackColor(), Rgb(0, 0, 128));
  EXPECT_EQ(inside, before);
}

// The recoloured strip is kept while the colours stay the same: every
// assignment still clears the box, and every real change of colour, also
// one back to colours used before, shows in the next caption.
TEST_F(CLCDTest, RecolouringFollowsEveryChangeAcrossRepeatedAssignments) {
  auto first = Box(211, 25);
  auto second = Box(211, 25);
  auto lcd = Lcd(first);
  lcd->ShowUnlitSegments(true);
  const std::string all = "0123456789- AP.:,";
  // Each step names the box it is expected to clear and the colours its next caption should have.
  // The steps run in order on one read-out, so each starts from the colours the previous one left.
  struct Step {
    const char* name;
    std::function<void()> assign;
    PictureBox* box;
    Colours colours;
  };
  // The first two steps and the repeated fore colour leave the colours as they are, yet must still
  // clear the box. The same holds for the system colour equal to the black already held, while the
  // last step resolves to white and changes the unlit mix to 63, 255, 63.
  const Step steps[] = {
      {"the same box again", [&] { lcd->Container(first); }, first.get(), kGreenOnBlack},
      {"another box, same colours", [&] { lcd->Container(second); }, second.get(), kGreenOnBlack},
      {"a new fore colour", [&] { lcd->ForeColor(kWhite); }, second.get(), {kWhite, 0, kStripGrey}},
      {"the same fore colour again", [&] { lcd->ForeColor(kWhite); }, second.get(), {kWhite, 0, kStripGrey}},
      {"a new back colour", [&] { lcd->BackColor(Rgb(0, 0, 128)); }, second.get(),
       {kWhite, Rgb(0, 0, 128), Rgb(192, 192, 192)}},
      {"back to the first box", [&] { lcd->Container(first); }, first.get(),
       {kWhite, Rgb(0, 0, 128), Rgb(192, 192, 192)}},
      {"back to green on black", [&] { lcd->ForeColor(kGreen); lcd->BackColor(0); }, first.get(), kGreenOnBlack},
      {"a system colour that resolves to the colour held", [&] { lcd->BackColor(0x80000008); }, first.get(),
       kGreenOnBlack},
      {"a system colour that resolves to another", [&] { lcd->BackColor(0x80000005); }, first.get(),
       {kGreen, kWhite, Rgb(63, 255, 63)}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Painted before the assignment, so a box that was not cleared shows up even when the
    // background stays the same.
    step.box->PSet(5, 5, Rgb(1, 2, 3));
    step.assign();
    const Image& inside = step.box->PersistentImage();
    EXPECT_TRUE(SameImage(inside, Blank(inside, step.colours.back))) << "the box is cleared";
    lcd->Caption(all);
    EXPECT_TRUE(SameImage(inside, Expected(inside, all, 0, false, kStripSize, true, step.colours)));
  }
}

// Read-outs whose colours resolve alike draw from one strip, whatever their
// other settings; a colour change on one gives it a strip of its own and
// leaves the others' pixels as they were; a strip goes with its last holder.
TEST_F(CLCDTest, ReadoutsInTheSameColoursShareOneStripAndRecolourApart) {
  // The cache is shared by the whole process, so the exact counts below rely on no other read-out
  // in these colours being alive. Earlier tests drop theirs when they end.
  const lcd::StripCache& cache = lcd::StripCache::Shared();
  using Pair = lcd::RecolouredStrip::ColourPair;
  constexpr Pair kGreenPair{kGreen, 0}, kWhitePair{kWhite, 0}, kWhiteOnNavy{kWhite, Rgb(0, 0, 128)};
  const std::string all = "0123456789- AP.:,";
  auto firstBox = Box(211, 25), secondBox = Box(211, 25), thirdBox = Box(211, 25);
  auto first = Lcd(firstBox);
  auto second = Lcd(secondBox);
  auto third = Lcd(thirdBox);
  first->ShowUnlitSegments(true);
  // The cache is asked by resolved colours, so this read-out counts with the two that hold plain
  // black.
  third->BackColor(0x80000008);  // a system colour that resolves to black
  EXPECT_EQ(cache.Holders(kGreenPair), 3);

  // Draws the full text and returns the comparison, so a failure is reported at the line of the
  // caller. The unlit setting is passed because it differs between read-outs that share a strip.
  auto drawn = [&](CLCD& lcd, PictureBox& box, bool unlitShown, const Colours& colours) {
    lcd.Caption(all);
    const Image& inside = box.PersistentImage();
    return SameImage(inside, Expected(inside, all, 0, false, kStripSize, unlitShown, colours));
  };
  EXPECT_TRUE(drawn(*first, *firstBox, true, kGreenOnBlack));
  EXPECT_TRUE(drawn(*second, *secondBox, false, kGreenOnBlack));
  EXPECT_TRUE(drawn(*third, *thirdBox, false, kGreenOnBlack));

  // Copied before the first read-out changes colour. The redisplay further down draws again from
  // the shared strip, so a strip recoloured in place would show as a difference.
  const Image secondBefore = secondBox->PersistentImage();
  first->ForeColor(kWhite);
  EXPECT_EQ(cache.Holders(kGreenPair), 2);
  EXPECT_EQ(cache.Holders(kWhitePair), 1);
  EXPECT_TRUE(drawn(*first, *firstBox, true, {kWhite, 0, kStripGrey}));
  second->Redisplay();
  EXPECT_EQ(secondBox->PersistentImage(), secondBefore);
  EXPECT_TRUE(drawn(*third, *thirdBox, false, kGreenOnBlack));

  // Alone in its colours, the read-out recolours its strip where it stands;
  // the old colours are then made afresh for whoever asks for them.
  first->BackColor(Rgb(0, 0, 128));
  EXPECT_EQ(cache.Holders(kWhitePair), 0);
  EXPECT_EQ(cache.Holders(kWhiteOnNavy), 1);
  EXPECT_TRUE(drawn(*first, *firstBox, true, {kWhite, Rgb(0, 0, 128), kStripGrey}));
  auto fourthBox = Box(211, 25);
  auto fourth = Lcd(fourthBox);
  // Asks for white on black after its last holder moved on. The strip must be made again without
  // touching the one the first read-out now holds.
  fourth->ForeColor(kWhite);
  EXPECT_EQ(cache.Holders(kWhitePair), 1);
  EXPECT_TRUE(drawn(*fourth, *fourthBox, false, {kWhite, 0, kStripGrey}));
  EXPECT_TRUE(drawn(*first, *firstBox, true, {kWhite, Rgb(0, 0, 128), kStripGrey}));
  fourth.reset();
  EXPECT_EQ(cache.Holders(kWhitePair), 0);

  // Two assignments pass through green on (0, 0, 128). The read-out must let go of that pair and
  // join the two others in green on black, giving three holders.
  first->ForeColor(kGreen);
  first->BackColor(0);
  EXPECT_EQ(cache.Holders(kGreenPair), 3);
  EXPECT_EQ(cache.Holders(kWhiteOnNavy), 0);
  EXPECT_EQ(cache.Holders({kGreen, Rgb(0, 0, 128)}), 0) << "the colours passed through on the way";
  EXPECT_TRUE(drawn(*first, *firstBox, true, kGreenOnBlack));

  first.reset();
  second.reset();
  third.reset();
  EXPECT_EQ(cache.Holders(kGreenPair), 0);
}

// Further read-outs in colours already held keep no pixels of their own: all
// three together take less from the heap than one strip's 226 x 50 pixels.
TEST_F(CLCDTest, ReadoutsInColoursAlreadyHeldAddNoStripToTheHeap) {
  constexpr std::size_t kStripBytes = 226 * 50 * sizeof(std::uint32_t);
  std::vector<std::shared_ptr<PictureBox>> shown;
  // The boxes are made before the baseline is taken, so their own images are not counted against
  // the read-outs.
  for (int k = 0; k < 4; ++k) shown.push_back(Box(100, 25));
  auto first = Lcd(shown[0]);
  // Drawing once makes the shared strip exist before the baseline, which leaves only the cost of
  // the further read-outs to be measured.
  first->Caption("8");
  const std::size_t before = test_support::LiveHeapBytes();
  // Keeps the new read-outs alive until the second reading; otherwise their memory would already
  // have been given back.
  std::vector<std::shared_ptr<CLCD>> more;
  for (int k = 1; k < 4; ++k) {
    more.push_back(Lcd(shown[k]));
    more.back()->Caption("8");
  }
  const std::size_t grown = test_support::LiveHeapBytes() - before;
  EXPECT_LT(grown, kStripBytes) << "three more read-outs took " << grown << " bytes";
}

TEST_F(CLCDTest, MissingOrWrongContainersAreReportedAndChangeNothing) {
  auto lcd = std::make_shared<CLCD>();
  lcd->BlinkColon(true);
  // All three kinds of update are tried without a container, and each must report it once.
  // Blinking is already on, so a phase advanced by mistake would show in the first caption drawn
  // later.
  const std::vector<std::function<void()>> updates = {
      [&] { lcd->Caption("1:2"); }, [&] { lcd->Redisplay(); }, [&] { lcd->Cls(); }};
  for (const auto& update : updates) update();
  ASSERT_EQ(boxes.shown.size(), 3u);
  for (const auto& shown : boxes.shown) {
    EXPECT_EQ(shown.prompt, kNoContainer);
    EXPECT_EQ(shown.flags, 48);
    EXPECT_EQ(shown.title, "Tarnwick");
  }
  // A caption refused for want of a container is not stored either.
  EXPECT_EQ(lcd->Caption(), "");

  auto label = form->Add<platform::Label>("Label1");
  // A label and a null object are refused with the same message. Since neither was taken, the
  // caption that follows still reports that no container is set.
  lcd->Container(label);
  lcd->Container(nullptr);
  lcd->Caption("1:2");
  ASSERT_EQ(boxes.shown.size(), 6u);
  EXPECT_EQ(boxes.shown[3].prompt, kNotAPictureBox);
  EXPECT_EQ(boxes.shown[3].flags, 16);
  EXPECT_EQ(boxes.shown[3].title, "Tarnwick");
  EXPECT_EQ(boxes.shown[4].prompt, kNotAPictureBox);
  EXPECT_EQ(boxes.shown[5].prompt, kNoContainer);

  // A refused container keeps the previous one; no phase was inverted so far.
  auto box = Box(100, 25);
  lcd->AutoSize(2);
  lcd->Alignment(0);
  lcd->ForeColor(kGreen);
  lcd->Container(box);
  lcd->Container(label);
  // The dark colon is the first phase after blinking was switched on, which shows that none of the
  // failed updates advanced it. That it appears in the box shows the label did not replace the
  // container.
  lcd->Caption("1:2");
  const Image& inside = box->PersistentImage();
  EXPECT_TRUE(SameImage(inside, Expected(inside, "1;2", 0, false, kStripSize, false, kGreenOnBlack)));

  // A box whose form has gone raises the platform's error and is not taken.
  auto goneForm = std::make_shared<platform::Form>("frmGone");
  auto orphan = goneForm->Add<PictureBox>("Picture1");
  goneForm.reset();
  // The error is raised, not shown as a message. The caption after it reaches the earlier box and
  // has a lit colon, the next phase in turn, so the failed assignment counted as no update.
  EXPECT_EQ(ErrorOf([&] { lcd->Container(orphan); }), 91);
  lcd->Caption("1:2");
  EXPECT_TRUE(SameImage(inside, Expected(inside, "1:2", 0, false, kStripSize, false, kGreenOnBlack)));
}

TEST_F(CLCDTest, EndOfObjectClearsTheContainer) {
  auto box = Box(100, 25);
  auto lcd = Lcd(box);
  // A background other than black tells clearing in the read-out's own colour apart from resetting
  // the box to a default.
  lcd->BackColor(Rgb(0, 0, 64));
  lcd->Caption("88");
  lcd.reset();
  EXPECT_TRUE(SameImage(box->PersistentImage(), Blank(box->PersistentImage(), Rgb(0, 0, 64))));

  // A box whose form has gone counts as unset, also at the object's end.
  auto otherForm = std::make_shared<platform::Form>("frmGone");
  auto orphan = otherForm->Add<PictureBox>("Picture1");
  orphan->SetBoundsTwips(0, 0, 1500, 375);
  auto late = std::make_shared<CLCD>();
  late->Container(orphan);
  // The box itself is still held here and only its form is gone. The read-out must notice this at
  // the next caption and report a missing container.
  otherForm.reset();
  late->Caption("1");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, kNoContainer);
  late.reset();
}

// Feeds all 256 byte values, including zero, and then a text far wider than the box. The stored
// caption must come back complete, not cut at the zero byte.
TEST_F(CLCDTest, AnyTextDrawsOnlyWhatTheCellTableAllows) {
  std::string everyByte;
  for (int code = 0; code < 256; ++code) everyByte.push_back(static_cast<char>(code));
  auto box = Box(250, 25);
  auto lcd = Lcd(box);
  lcd->ShowUnlitSegments(true);
  lcd->Caption(everyByte);
  EXPECT_EQ(lcd->Caption(), everyByte);
  const Image& inside = box->PersistentImage();
  // The drawable characters appear in code order, the lower-case a and p as a second A and P.
  // Their 16 wide and 3 narrow cells take 224 + 15 = 239 of the 250 columns, so none is cut off.
  EXPECT_TRUE(SameImage(inside, Expected(inside, " ,-.0123456789:APAP", 0, false, kStripSize, true, kGreenOnBlack)));

  // At 14 pixels a cell this text is 1,400,000 pixels wide, so most cells start far outside the
  // box on one or both sides.
  const std::string eights(100000, '8');
  for (std::int16_t alignment : {0, 1, 2}) {
    SCOPED_TRACE(alignment);
    lcd->Alignment(alignment);
    lcd->Caption(eights);
    // Only the cells that reach the box matter to what it shows.
    const int start = alignment == 0 ? 0 : alignment == 1 ? 249 : (250 - 14 * 100000) / 2;
    // Twenty cells cover 280 pixels, more than the 250 of the box. All cells are alike, so a short
    // run placed on the same grid gives the same picture as the full text.
    const int shown = 20;
    // Centred, the text starts at (250 - 1400000) / 2 = -699875. Skipping 49990 cells of 14 pixels
    // brings the pen to -15, and the twenty cells then reach column 264, past the right edge.
    const int from = alignment == 2 ? start + 14 * (100000 / 2 - shown / 2) : start;
    EXPECT_TRUE(SameImage(inside, Expected(inside, std::string(shown, '8'), from, alignment == 1, kStripSize, true,
                                           kGreenOnBlack)));
  }
}

TEST_F(CLCDTest, InterfaceIsPublishedInSlotOrder) {
  struct Entry {
    const char* name;
    MemberKind kind;
    automation::DispId id;
    VariantType type;
    const char* help;
  };
  // Reading and assigning a property publish the same help text, so the text of a pair is named
  // once.
  const char* caption = "Sets or returns a string value that determines the information displayed by the LCD.";
  const char* unlit = "Sets or returns a value determining whether or not unlit digit segments should be displayed.";
  const char* alignment = "Sets or returns the LCD alignment property.  Can be left-justified, right-justified or "
                          "centered.";
  const char* blink = "Sets or returns a value that determines whether or not colons in the display should blink.";
  const char* flash =
      "Sets or returns a value that determines whether or not the digits in the LCD window should flash.";
  const char* fore = "Sets or returns a value specifying the color of the digits.";
  const char* back = "Sets or returns the background color of the LCD.";
  // The order is part of what is checked: Caption lists its assignment before its reading, the
  // other pairs the reverse. Both halves of a pair share one id. Container and AutoSize have no
  // entry for reading.
  const Entry published[] = {
      {"Caption", MemberKind::PropertyLet, 0x6803001C, VariantType::String, caption},
      {"Caption", MemberKind::PropertyGet, 0x6803001C, VariantType::String, caption},
      {"Redisplay", MemberKind::Method, 0x60030024, VariantType::Empty,
       "Redisplays the current LCD window.  Useful when the size of the window changes."},
      {"Container", MemberKind::PropertySet, 0x68030028, VariantType::Object,
       "Specifies the PictureBox container to be used as the LCD container."},
      {"AutoSize", MemberKind::PropertyLet, 0x6803002C, VariantType::Integer,
       "Determines whether the LCD size should be changed to fit the container, the container changed to fit the "
       "LCD or if both sizes should remain as they are."},
      {"Cls", MemberKind::Method, 0x60030030, VariantType::Empty, "Clears the LCD window."},
      {"ShowUnlitSegments", MemberKind::PropertyGet, 0x68030034, VariantType::Boolean, unlit},
      {"ShowUnlitSegments", MemberKind::PropertyLet, 0x68030034, VariantType::Boolean, unlit},
      {"Alignment", MemberKind::PropertyGet, 0x6803003C, VariantType::Integer, alignment},
      {"Alignment", MemberKind::PropertyLet, 0x6803003C, VariantType::Integer, alignment},
      {"BlinkColon", MemberKind::PropertyGet, 0x68030044, VariantType::Boolean, blink},
      {"BlinkColon", MemberKind::PropertyLet, 0x68030044, VariantType::Boolean, blink},
      {"FlashDigits", MemberKind::PropertyGet, 0x6803004C, VariantType::Boolean, flash},
      {"FlashDigits", MemberKind::PropertyLet, 0x6803004C, VariantType::Boolean, flash},
      {"ForeColor", MemberKind::PropertyGet, 0x68030054, VariantType::Long, fore},
      {"ForeColor", MemberKind::PropertyLet, 0x68030054, VariantType::Long, fore},
      {"SelectBackColor", MemberKind::Method, 0x6003005C, VariantType::Empty,
       "Opens up a common dialog color selection window and allows you to select a color for the background."},
      {"SelectForeColor", MemberKind::Method, 0x60030060, VariantType::Empty,
       "Opens a color selection dialog to allow the user to change the digits color."},
      {"BackColor", MemberKind::PropertyGet, 0x68030064, VariantType::Long, back},
      {"BackColor", MemberKind::PropertyLet, 0x68030064, VariantType::Long, back},
  };
  const automation::InterfaceInfo& info = CLCD::TypeInfo();
  EXPECT_EQ(info.name, "_CLCD");
  EXPECT_EQ(info.className, "CLCD");
  EXPECT_EQ(info.iid, "{C78B5FDF-0909-11D0-A1DE-444553540000}");
  EXPECT_EQ(info.clsid, "{C78B5FE0-0909-11D0-A1DE-444553540000}");
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(info.members.size(), std::size(published));
  for (std::size_t i = 0; i < info.members.size(); ++i) {
    SCOPED_TRACE(published[i].name);
    EXPECT_EQ(info.members[i].name, published[i].name);
    EXPECT_EQ(info.members[i].kind, published[i].kind);
    EXPECT_EQ(info.members[i].dispId, published[i].id);
    EXPECT_EQ(info.members[i].type, published[i].type);
    // Holds for assignments too: the assigned value is described by the member's type and not
    // listed as a parameter.
    EXPECT_TRUE(info.members[i].parameters.empty());
    EXPECT_EQ(info.members[i].help, published[i].help);
  }
}

TEST_F(CLCDTest, ClientsReachMembersByNameAndDispId) {
  // The class has to be registered before it can be created by its program name.
  CLCD::Register();
  const automation::ObjectRef object = automation::ClassRegistry::Instance().CreateObject("Tarnwick.CLCD");
  ASSERT_NE(std::dynamic_pointer_cast<CLCD>(object), nullptr);
  const automation::InterfaceInfo& info = object->Interface();
  // Lower case finds the member as well, so names are matched without regard to case. An unknown
  // name gives an empty result instead of an error.
  EXPECT_EQ(automation::GetIDsOfNames(info, "caption"), 0x6803001C);
  EXPECT_EQ(automation::GetIDsOfNames(info, "Container"), 0x68030028);
  EXPECT_EQ(automation::GetIDsOfNames(info, "SelectForeColor"), 0x60030060);
  EXPECT_EQ(automation::GetIDsOfNames(info, "Colour"), std::nullopt);

  // Calls by id as a client would, without the C++ class. The arguments default to none, which
  // suits property reads.
  auto invoke = [&](automation::DispId id, MemberKind kind, std::vector<Variant> args = {}) {
    return automation::Invoke(*object, id, kind, args);
  };
  auto box = Box(100, 25);
  // These ids set mode, alignment, fore colour, container and caption in the order the fixture's
  // helper uses, so the same picture of green on black is expected.
  invoke(0x6803002C, MemberKind::PropertyLet, {Variant(std::int16_t{2})});
  invoke(0x6803003C, MemberKind::PropertyLet, {Variant(std::int16_t{0})});
  invoke(0x68030054, MemberKind::PropertyLet, {Variant(std::int32_t{0x00FF00})});
  invoke(0x68030028, MemberKind::PropertySet, {Variant(box)});
  invoke(0x6803001C, MemberKind::PropertyLet, {Variant("42")});
  EXPECT_EQ(invoke(0x6803001C, MemberKind::PropertyGet).ToString(), "42");
  const Image& inside = box->PersistentImage();
  EXPECT_TRUE(SameImage(inside, Expected(inside, "42", 0, false, kStripSize, false, kGreenOnBlack)));

  // The id is known but has no reading half, so asking for one fails with error 438. The next
  // check gets the same error by name.
  EXPECT_EQ(ErrorOf([&] { invoke(0x68030028, MemberKind::PropertyGet); }), 438) << "Container cannot be read";
  EXPECT_EQ(ErrorOf([&] { object->Get("AutoSize"); }), 438) << "AutoSize cannot be read";

  // A value other than zero counts as true, and true reads back as -1, not as the 5 that was
  // assigned.
  object->Let("ShowUnlitSegments", Variant(std::int16_t{5}));
  EXPECT_EQ(object->Get("ShowUnlitSegments").ToInteger(), -1);
  // The top bit makes this a negative Long. The property returns the system colour as assigned,
  // while the box is cleared in the colour it resolves to.
  object->Let("BackColor", Variant(static_cast<std::int32_t>(0x8000000F)));
  EXPECT_EQ(object->Get("BackColor").ToLong(), static_cast<std::int32_t>(0x8000000F));
  EXPECT_TRUE(SameImage(inside, Blank(inside, platform::ResolveColour(0x8000000F))));

  // A value that is no object at all is reported like a control of the wrong kind. The redisplay
  // then adds no message, which shows that the earlier box is still attached.
  object->Set("Container", Variant(std::int16_t{5}));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, kNotAPictureBox);
  object->Call("Redisplay");
  EXPECT_EQ(boxes.shown.size(), 1u) << "the box is still the container";
}

// Assistive technologies read the characters the read-out draws: those it
// has cells for, letters as the cells show them.
TEST_F(CLCDTest, TheBoxCarriesTheCharactersShown) {
  auto box = Box(200, 30);
  auto lcd = Lcd(box);
  // The text follows the cells and not the caption: letters are upper case, the m is left out, and
  // a caption without drawable characters gives an empty text.
  const std::pair<const char*, const char*> cases[] = {
      {"12:30 pm", "12:30 P"}, {"-1,234.5", "-1,234.5"}, {"x", ""}, {"", ""}};
  for (const auto& [caption, shown] : cases) {
    lcd->Caption(caption);
    EXPECT_EQ(box->ShownText(), shown) << caption;
  }
  EXPECT_EQ(box->Role(), platform::AccessibleRole::StaticText);
  lcd->Caption("42");
  // The text must be emptied along with the picture; otherwise 42 would still be read out from a
  // blank box.
  lcd->Alignment(7);  // an alignment that draws nothing
  EXPECT_EQ(box->ShownText(), "");
}

}  // namespace
