/*
 * Checks the message box from its layout to the ways it closes, with sizes worked out from a text
 * engine whose letters have a fixed width. The fixture installs that engine and a screen of 1024 x
 * 768 pixels before each of its tests, and puts the old engine back afterwards. The layout test
 * does its own sums for line breaks, sizes and places, then composes the box and compares pixels,
 * so a new margin or letter width has to be changed here too. The icon test needs no fixture, as
 * it measures no text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Compose.h"
#include "platform/forms/Keys.h"
#include "platform/forms/MessageBoxForm.h"
#include "platform/forms/MessageBoxIcon.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Recorders.h"
#include "platform/forms/Services.h"
#include "platform/raster/TextEngine.h"

using namespace platform;

namespace {

// Composed pixels hold resolved colours, so the system colour numbers are resolved before they are
// compared.
constexpr Colour kFace = ResolveColour(0x8000000F);
constexpr Colour kText = ResolveColour(0x80000012);

// Every byte 6 pixels wide (7 in bold), every line 13 high; a line is drawn
// as its whole cell filled, so the composed box shows where each one went.
struct BlockText : TextEngine {
  TextExtent Measure(const Font& font, std::string_view text) override {
    return {static_cast<int>(text.size()) * (font.bold ? 7 : 6), 13};
  }
  void Draw(Image& image, int x, int y, const Font& font, std::string_view text, Colour rgb, bool, Colour) override {
    const TextExtent extent = Measure(font, text);
    image.FillRect(x, y, extent.width, extent.height, rgb);
  }
};

// The engine and the screen list are members, so they outlive the boxes a test makes in its body.
// screens_ has to stay above screenScope_, which takes its address: members are built in order and
// destroyed in reverse.
class MessageBox : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = InstallTextEngine(&engine_);
    screens_.areas = {{0, 0, 1024 * 15, 768 * 15}};
  }
  // Runs even after a failed ASSERT, so the engine pointer never outlasts the fixture that owns
  // the engine.
  void TearDown() override { InstallTextEngine(previous_); }

  BlockText engine_;
  TextEngine* previous_ = nullptr;
  FixedScreenAreas screens_;
  ServiceScope<ScreenAreas> screenScope_{&screens_};
};

// The 6 is BlockText's width for a letter that is not bold, and the two have to change together.
constexpr int kCharsPerLine = MessageBoxForm::kMaxTextWidth / 6;

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST_F(MessageBox, LaysOutTheIconThePromptAndTheButton) {
  struct Case {
    const char* what;
    std::string prompt;
    int flags;
    std::vector<std::string> lines;  // empty: a long prompt, checked as prose
  };
  const std::string prose =
      "Cannot save the window settings to /home/someone/.config/a-folder-that-is-gone/Tarnwick.ini: No such "
      "file or directory. The window's place and its on-top state are kept until the next time the monitor "
      "ends and can write them, which it tries again then.";
  // The 100-letter word needs a line of 51 to 99 characters: shorter than the word, yet long
  // enough for its rest and " y" to share the second line. In the line-break case \n\n keeps an
  // empty line, and \r\n counts as one break.
  const Case cases[] = {
      {"short, no icon", "Done.", MsgBoxFlags::kOkOnly, {"Done."}},
      {"short, beside the icon's middle", "The Container property has not been set!", MsgBoxFlags::kExclamation,
       {"The Container property has not been set!"}},
      {"line breaks of every kind", "Run-time error '5':\n\nInvalid\r\ncall\rhere", MsgBoxFlags::kCritical,
       {"Run-time error '5':", "", "Invalid", "call", "here"}},
      {"a word wider than a line", std::string(100, 'x') + " y", MsgBoxFlags::kInformation,
       {std::string(kCharsPerLine, 'x'), std::string(100 - kCharsPerLine, 'x') + " y"}},
      {"long prose", prose, MsgBoxFlags::kExclamation, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageBoxForm box(c.prompt, c.flags, "Tarnwick");
    const std::vector<std::string>& lines = box.Lines();
    if (!c.lines.empty()) {
      EXPECT_EQ(lines, c.lines);
    } else {
      // Greedy at word boundaries: the words in their order, no line too
      // wide, and no line that the next line's first word would have fitted.
      std::string joined;
      // Joining with single spaces gives the prompt back only because the prose has no double
      // spaces or line breaks.
      for (const std::string& line : lines) joined += (joined.empty() ? "" : " ") + line;
      EXPECT_EQ(joined, c.prompt);
      ASSERT_GT(lines.size(), 2u);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(static_cast<int>(lines[i].size()), kCharsPerLine) << lines[i];
        if (i + 1 < lines.size()) {
          // The 1 is the space that would join the next word to this line.
          EXPECT_GT(static_cast<int>(lines[i].size() + 1 + Words(lines[i + 1]).front().size()), kCharsPerLine)
              << lines[i];
        }
      }
    }

    const bool icon = c.flags != MsgBoxFlags::kOkOnly;
    ASSERT_EQ(box.IconBox() != nullptr, icon);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, static_cast<int>(line.size()) * 6);
    const int textHeight = static_cast<int>(lines.size()) * 13;
    // The margin is 12 pixels, and an icon adds its 32 and another 12, so text starts at 12 or 56.
    const int textLeft = icon ? 12 + 32 + 12 : 12;
    const int body = std::max(icon ? 32 : 0, textHeight);
    const int textTop = 12 + (body - textHeight) / 2;
    // The widest of text, button and title decides. For "Done." the text needs 12 + 30 + 12 = 54
    // and the button 75 + 24 = 99, but the title's 8 bold letters need 8 * 7 + 48 = 104, so the
    // box is 104 wide and, with a body of 13, 72 high.
    const int width = std::max({textLeft + widest + 12, 75 + 24, 8 * 7 + 48});
    EXPECT_EQ(box.ClientPixelWidth(), width);
    EXPECT_EQ(box.ClientPixelHeight(), 12 + body + 12 + 23 + 12);
    if (icon) {
      EXPECT_EQ(box.IconBox()->PixelLeft(), 12);
      EXPECT_EQ(box.IconBox()->PixelTop(), 12);
    }
    const CommandButton& ok = box.OkButton();
    EXPECT_EQ(ok.Caption(), "OK");
    EXPECT_EQ(ok.PixelLeft(), (width - 75) / 2);
    EXPECT_EQ(ok.PixelTop(), 12 + body + 12);
    EXPECT_EQ(ok.PixelWidth(), 75);
    EXPECT_EQ(ok.PixelHeight(), 23);
    // Centred on the screen, in whole pixels.
    EXPECT_EQ(std::fmod(box.Left(), 15.0), 0);
    // Rounding to a whole pixel can shift the centre by half a pixel at most, which is 7.5 twips.
    EXPECT_LE(std::abs(box.Left() + box.Width() / 2 - 1024 * 15 / 2), 7.5);
    EXPECT_LE(std::abs(box.Top() + box.Height() / 2 - 768 * 15 / 2), 7.5);

    // Each line's cell, one under the other, in the dialog's text colour on its face.
    const Image shown = ComposeForm(box);
    // Two extra pixels on each side of the text also catch ink that spills out of its cells.
    for (int y = textTop - 2; y < textTop + textHeight + 2; ++y) {
      for (int x = textLeft - 2; x < textLeft + widest + 2; ++x) {
        // Above the text y - textTop is -1 or -2, and division rounds that to row 0, so y has to
        // be tested as well. The row is checked against the line count before it is used as an
        // index.
        const int row = (y - textTop) / 13;
        const bool inked = y >= textTop && row < static_cast<int>(lines.size()) && x >= textLeft &&
                           x < textLeft + static_cast<int>(lines[static_cast<std::size_t>(row)].size()) * 6;
        ASSERT_EQ(shown.Pixel(x, y), inked ? kText : kFace) << x << ", " << y;
      }
    }

    // Heard as an alert: the title, then the icon, the whole prompt and the button.
    EXPECT_TRUE(box.Alert());
    EXPECT_EQ(box.Caption(), "Tarnwick");
    std::vector<std::string> heard;
    for (const VisualControl* control : box.AccessibleControls()) heard.push_back(control->SpokenName());
    std::vector<std::string> expected{c.prompt, "OK"};
    // The icon is heard first, so its name goes in front of the prompt.
    if (icon) expected.insert(expected.begin(), MessageBoxIconName(c.flags));
    EXPECT_EQ(heard, expected);
  }
}

TEST_F(MessageBox, APromptOfManyLinesIsCutAndAnEmptyOneLeavesTheButton) {
  std::string many;
  for (int i = 0; i < 100; ++i) many += "line\n";
  MessageBoxForm tall(many, MsgBoxFlags::kOkOnly, "Tarnwick");
  EXPECT_EQ(tall.Lines().size(), static_cast<std::size_t>(MessageBoxForm::kMaxLines));
  // Only the lines shown are cut: the prompt is still spoken whole.
  EXPECT_EQ(tall.PromptBox().SpokenName(), many);

  MessageBoxForm empty("", MsgBoxFlags::kOkOnly, "Tarnwick");
  // Nothing but the title sets the width here, 56 + 48 = 104. An empty prompt still takes one line
  // of 13 pixels, which puts the button at 37.
  EXPECT_EQ(empty.ClientPixelWidth(), 8 * 7 + 48);
  EXPECT_EQ(empty.OkButton().PixelTop(), 12 + 13 + 12);
}

TEST(MessageBoxIcon, OnePerFlagDrawnFromItsShape) {
  struct Case {
    int flags;
    const char* name;
    // (x, y) and the colour there, with one pixel of the shape's outline.
    std::vector<std::tuple<int, int, Colour>> pixels;
    bool mirrored;  // the same about the middle column
  };
  const Colour red = Rgb(255, 0, 0), maroon = Rgb(128, 0, 0), white = Rgb(255, 255, 255), black = 0,
               yellow = Rgb(255, 255, 0), blue = Rgb(0, 0, 255);
  const Case cases[] = {
      {MsgBoxFlags::kCritical, "Error", {{15, 15, white}, {9, 9, white}, {15, 4, red}, {15, 1, maroon}, {0, 0, kFace}},
       true},
      {MsgBoxFlags::kCritical | 1, "Error", {{15, 15, white}}, true},  // button bits leave the icon as it is
      {MsgBoxFlags::kExclamation, "Warning",
       {{15, 12, black}, {15, 19, yellow}, {15, 20, black}, {8, 27, yellow}, {15, 2, black}, {0, 0, kFace}},
       true},
      {MsgBoxFlags::kInformation, "Information", {{15, 7, blue}, {15, 16, blue}, {6, 13, white}, {1, 13, black},
                                                   {31, 31, kFace}},
       false},
      {MsgBoxFlags::kQuestion, "Question", {{14, 7, blue}, {15, 17, blue}, {6, 13, white}, {31, 31, kFace}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The face colour is passed as the background, so pixels outside the shape, such as the
    // corners checked above, must come back as kFace.
    const Image icon = MessageBoxIcon(c.flags, kFace);
    ASSERT_EQ(icon.Width(), 32);
    ASSERT_EQ(icon.Height(), 32);
    EXPECT_EQ(MessageBoxIconName(c.flags), c.name);
    for (const auto& [x, y, colour] : c.pixels) EXPECT_EQ(icon.Pixel(x, y), colour) << x << ", " << y;
    if (c.mirrored) {
      // Column x is paired with 31 - x, so the middle of the 32 columns falls between 15 and 16.
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(icon.Pixel(x, y), icon.Pixel(31 - x, y)) << x << ", " << y;
    }
  }
  // None of these values selects an icon, 1 being a button bit alone. The image is then empty and
  // the name blank, with no error raised.
  for (const int none : {0, 1, 0x70}) {
    EXPECT_EQ(MessageBoxIcon(none, kFace).Width(), 0) << none;
    EXPECT_EQ(MessageBoxIconName(none), "") << none;
  }
}

TEST_F(MessageBox, ReturnSpaceEscapeAndAClickOnOkCloseIt) {
  struct Case {
    const char* what;
    std::function<void(MessageBoxForm&)> answer;
  };
  const Case cases[] = {
      {"Return", [](MessageBoxForm& box) { PressKey(box, Key::Return); }},
      {"Space", [](MessageBoxForm& box) { PressKey(box, Key::Space); }},
      {"Escape", [](MessageBoxForm& box) { PressKey(box, Key::Escape); }},
      {"a click on OK",
       [](MessageBoxForm& box) {
         const CommandButton& ok = box.OkButton();
         // 37 and 11 are about the middle of the 75 x 23 button. The button is looked up by that
         // point, so its place is tested along with its click.
         ButtonAt(box, ok.PixelLeft() + 37, ok.PixelTop() + 11)->Click();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto box = std::make_shared<MessageBoxForm>("Done.", MsgBoxFlags::kInformation, "Tarnwick");
    int unloads = 0;
    box->onUnload = [&] { ++unloads; };
    box->Show();
    // Tab comes before the answer, to show that not every key closes the box. With a single button
    // the focus ends on OK again, ready for the key that follows.
    PressKey(*box, Key::Tab);
    EXPECT_TRUE(box->IsLoaded()) << "Tab only moves the focus";
    EXPECT_EQ(box->FocusedButton(), &box->OkButton());
    c.answer(*box);
    EXPECT_FALSE(box->IsLoaded());
    // Each way of closing must unload the box exactly once.
    EXPECT_EQ(unloads, 1);
  }
}

}  // namespace
