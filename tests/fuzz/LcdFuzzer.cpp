// The LCD read-out driven as a client would, with random captions (any byte),
// picture boxes of random sizes and borders (one inside a frame), alignments,
// size modes, colours, blinking and flashing. After every step:
// - nothing outside the container changes: every other box and the form keep
//   their pictures and sizes, and the form its scale; the container keeps its
//   width, and its height changes only when a caption fits it to the read-out;
// - the two failures show their message box, and only they;
// - at the strip's own size (the modes that keep 25-pixel cells), the picture
//   is exactly what the caption, alignment and phases make of the strip
//   model, drawn from the rules in tests/lcd/StripModel.h rather than the code.
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lcd/CLCD.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Recorders.h"
#include "platform/forms/Services.h"
#include "platform/raster/Colour.h"
#include "platform/raster/Image.h"
#include "tests/fuzz/Check.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/lcd/StripModel.h"

namespace {

using platform::Colour;
using platform::Image;
using platform::PictureBox;

constexpr int kStepLimit = 40;
constexpr const char* kNoContainer = "The Container property has not been set!";
constexpr const char* kNotAPictureBox = "LCD container is not a PictureBox!";

// Captions mostly of what the read-out shows, with any byte now and then.
std::string MakeCaption(fuzz::FuzzInput& input) {
  static constexpr char kShown[] = "0123456789-. :,aApP";
  std::string caption;
  const auto length = static_cast<int>(input.Range(0, 24));
  for (int i = 0; i < length; ++i) {
    const std::uint8_t b = input.Byte();
    caption += b < 224 ? kShown[b % (sizeof kShown - 1)] : static_cast<char>(input.Byte());
  }
  return caption;
}

Colour MakeColour(fuzz::FuzzInput& input) {
  switch (input.Range(0, 3)) {
    case 0: return input.Bits<Colour>() & 0x00FFFFFFu;
    case 1: return 0x80000000u | static_cast<Colour>(input.Range(0, 30));
    case 2: return static_cast<Colour>(input.Range(0, 1) * 0x00FFFFFFu);
    default: return input.Bits<Colour>();
  }
}

// What the read-out must show, kept from the rules: the stored caption, the
// phases and what is known of the cell size.
struct Model {
  int container = -1;  // index into the boxes
  std::int16_t mode = 0;
  bool sizeValid = false;
  std::optional<int> glyphHeight = 0;  // empty when a fitted size is not modelled
  bool showUnlit = false;
  std::int16_t alignment = 1;
  bool blink = false;
  bool flash = false;
  bool colonPhase = true;
  bool digitPhase = true;
  std::string caption;
  Colour fore = 0x000000FF;
  Colour back = 0;
  // What the container must hold now: a drawn caption, a cleared box, or
  // nothing known (after the client resized it).
  enum class Picture { Unknown, Cleared, Drawn } picture = Picture::Unknown;
  std::string drawn;  // the text last drawn, and the phases it was drawn in
  bool drawnDigitPhase = true;
  bool drawnColonPhase = true;

  void Draw(const std::string& text) {
    drawn = text;
    drawnDigitPhase = digitPhase;
    drawnColonPhase = colonPhase;
    picture = Picture::Drawn;
  }
};

// The model's glyph code for a character, or 0 for one passed over.
char GlyphOf(char c, bool digitPhase, bool colonPhase) {
  if (c >= '0' && c <= '9') return digitPhase ? c : ' ';
  switch (c) {
    case '-': return digitPhase ? '-' : ' ';
    case 'a': case 'A': return digitPhase ? 'A' : ' ';
    case 'p': case 'P': return digitPhase ? 'P' : ' ';
    case ' ': return ' ';
    case '.': return digitPhase ? '.' : '_';
    case ':': return digitPhase && colonPhase ? ':' : ';';
    case ',': return digitPhase ? ',' : '\'';
    default: return 0;
  }
}

// The strip colours (white, grey, black) the picture must show for the drawn
// text at 25-pixel cells.
FUZZ_UNGUIDED Image ExpectedStrip(const Model& m, int width, int height) {
  Image expected(width, height, lcd_test::kStripBlack);
  if (m.picture == Model::Picture::Cleared || m.alignment < 0 || m.alignment > 2 || *m.glyphHeight == 0) {
    return expected;
  }
  std::vector<char> glyphs;
  for (const char c : m.drawn) {
    if (const char g = GlyphOf(c, m.drawnDigitPhase, m.drawnColonPhase)) glyphs.push_back(g);
  }
  auto widthOf = [](char g) { return lcd_test::IsNarrow(g) ? 5 : 14; };
  long long used = 0;
  for (const char g : glyphs) used += widthOf(g);
  long long pen = m.alignment == 0 ? 0 : m.alignment == 1 ? width - 1 : (width - used) / 2;
  auto place = [&](char g, long long x) {
    for (int y = 0; y < 25 && y < height; ++y) {
      for (int dx = 0; dx < widthOf(g); ++dx) {
        if (x + dx >= 0 && x + dx < width) {
          expected.SetPixel(static_cast<int>(x + dx), y, lcd_test::ModelPixel(g, dx, y, m.showUnlit));
        }
      }
    }
  };
  if (m.alignment == 1) {
    for (auto it = glyphs.rbegin(); it != glyphs.rend(); ++it) {
      pen -= widthOf(*it);
      place(*it, pen);
    }
  } else {
    for (const char g : glyphs) {
      place(g, pen);
      pen += widthOf(g);
    }
  }
  return expected;
}

// White must be the fore colour, black the back colour, and grey one
// colour throughout (the mixture of the two).
FUZZ_UNGUIDED void CheckPicture(const Model& m, const Image& shown) {
  const Image strip = ExpectedStrip(m, shown.Width(), shown.Height());
  const Colour fore = platform::ResolveColour(m.fore);
  const Colour back = platform::ResolveColour(m.back);
  std::optional<Colour> grey;
  for (int y = 0; y < shown.Height(); ++y) {
    for (int x = 0; x < shown.Width(); ++x) {
      const Colour pixel = shown.Pixel(x, y);
      const Colour model = strip.Pixel(x, y);
      bool ok = true;
      if (model == lcd_test::kStripWhite) ok = pixel == fore;
      else if (model == lcd_test::kStripBlack) ok = pixel == back;
      else if (!grey) grey = pixel;
      else ok = pixel == *grey;
      if (ok) continue;
      fuzz::Broken("the read-out is the model's", __FILE__, __LINE__,
                   "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(pixel) +
                       "; caption " + fuzz::Quoted(m.drawn) + ", alignment " + std::to_string(m.alignment) +
                       ", phases " + std::to_string(m.drawnDigitPhase) + std::to_string(m.drawnColonPhase) +
                       ", unlit " +
                       std::to_string(m.showUnlit) + ", box " + std::to_string(shown.Width()) + " x " +
                       std::to_string(shown.Height()));
    }
  }
}

struct Stage {
  platform::RecordingMessageBox boxes;
  platform::ServiceScope<platform::MessageBoxService> useBoxes{&boxes};
  platform::ScriptedDialogs dialogs;
  platform::ServiceScope<platform::DialogService> useDialogs{&dialogs};
  std::shared_ptr<platform::Form> form = [] {
    auto f = std::make_shared<platform::Form>("frmClient");
    f->BorderStyle(platform::FormBorder::kNone);
    f->Move(0, 0, 400 * 15, 300 * 15);
    return f;
  }();
  std::shared_ptr<PictureBox> frame = form->Add<PictureBox>("picFrame");
  std::vector<std::shared_ptr<PictureBox>> boxes3 = {form->Add<PictureBox>("picA"), form->Add<PictureBox>("picB"),
                                                     form->Add<PictureBox>("picC", -1, frame.get())};
  std::shared_ptr<platform::Label> label = form->Add<platform::Label>("lblNot");
  std::shared_ptr<lcd::CLCD> lcd = std::make_shared<lcd::CLCD>();

  explicit Stage(fuzz::FuzzInput& input) {
    frame->SetBoundsTwips(0, 3000, 300 * 15.0, 90 * 15.0);
    for (auto& box : boxes3) Shape(input, *box);
    form->ScaleMode(static_cast<std::int16_t>(input.Bool() ? 1 : 3));
  }

  static void Shape(fuzz::FuzzInput& input, PictureBox& box) {
    box.BorderStyle(static_cast<std::int16_t>(input.Range(0, 1)));
    box.Appearance(static_cast<std::int16_t>(input.Range(0, 1)));
    box.SetBoundsTwips(15.0 * static_cast<double>(input.Range(0, 50)), 15.0 * static_cast<double>(input.Range(0, 50)),
                       15.0 * static_cast<double>(input.Range(0, 300)), 15.0 * static_cast<double>(input.Range(0, 80)));
  }
};

// A picture's size and pixels as one number: cheaper than a copy, and any
// change shows.
FUZZ_UNGUIDED std::uint64_t Fingerprint(const Image& image) {
  std::uint64_t hash = 14695981039346656037u;
  auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211u; };
  mix(static_cast<std::uint64_t>(image.Width()));
  mix(static_cast<std::uint64_t>(image.Height()));
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) mix(image.Pixel(x, y));
  return hash;
}

struct Snapshot {
  std::vector<std::uint64_t> pictures;
  std::vector<double> widths, heights;
  std::uint64_t formPicture;
  std::int16_t formScale;
};

Snapshot Take(const Stage& stage) {
  Snapshot s;
  for (const auto& box : stage.boxes3) {
    s.pictures.push_back(Fingerprint(box->PersistentImage()));
    s.widths.push_back(box->WidthTwips());
    s.heights.push_back(box->HeightTwips());
  }
  s.formPicture = Fingerprint(stage.form->PersistentImage());
  s.formScale = stage.form->ScaleMode();
  return s;
}

// A caption let with a container, as the model has it: size check, phases, drawing.
// Returns whether the cell size was measured (so a fitting mode may resize the box).
bool ModelCaption(Model& m, const std::string& text) {
  bool measured = false;
  if (m.mode == 1) m.sizeValid = false;  // a fitted size is not modelled, measured or not
  if (!m.sizeValid) {
    measured = true;
    if (m.mode == 0 || m.mode == 2) m.glyphHeight = 25;
    else if (m.mode == 1) m.glyphHeight.reset();
    m.sizeValid = true;
  }
  if (m.blink) m.colonPhase = !m.colonPhase;
  if (m.flash) m.digitPhase = !m.digitPhase;
  if (text.empty()) {
    m.picture = Model::Picture::Cleared;
  } else {
    m.caption = text;
    m.Draw(text);
  }
  return measured;
}

void ModelRedraw(Model& m) {
  if (m.container < 0) return;
  if (m.caption.empty()) {
    m.picture = Model::Picture::Cleared;
  } else {
    m.Draw(m.caption);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  Stage stage(input);
  lcd::CLCD& lcd = *stage.lcd;
  Model m;
  for (int step = 0; step < kStepLimit && !input.Empty(); ++step) {
    const Snapshot before = Take(stage);
    const std::size_t messages = stage.boxes.shown.size();
    std::optional<std::string> expectedMessage;
    bool measured = false;
    bool resized = false;
    const auto op = input.Range(0, 14);
    switch (op) {
      case 0:
      case 1: {
        const std::string text = MakeCaption(input);
        lcd.Caption(text);
        if (m.container < 0) expectedMessage = kNoContainer;
        else measured = ModelCaption(m, text);
        break;
      }
      case 2:
        lcd.Redisplay();
        if (m.container < 0) expectedMessage = kNoContainer;
        else measured = ModelCaption(m, m.caption);
        break;
      case 3:
        lcd.Cls();
        if (m.container < 0) expectedMessage = kNoContainer;
        else measured = ModelCaption(m, std::string());
        break;
      case 4: {
        const auto index = static_cast<int>(input.Range(0, 2));
        lcd.Container(stage.boxes3[static_cast<std::size_t>(index)]);
        m.container = index;
        m.picture = Model::Picture::Cleared;
        break;
      }
      case 5:
        if (input.Bool()) lcd.Container(stage.label);
        else lcd.Container(nullptr);
        expectedMessage = kNotAPictureBox;
        break;
      case 6:
        m.mode = input.Bool() ? static_cast<std::int16_t>(input.Range(-1, 3)) : input.Bits<std::int16_t>();
        lcd.AutoSize(m.mode);
        m.sizeValid = false;
        break;
      case 7:
        m.alignment = input.Bool() ? static_cast<std::int16_t>(input.Range(-1, 3)) : input.Bits<std::int16_t>();
        lcd.Alignment(m.alignment);
        ModelRedraw(m);
        break;
      case 8:
        m.showUnlit = input.Bool();
        lcd.ShowUnlitSegments(m.showUnlit);
        ModelRedraw(m);
        break;
      case 9:
        m.blink = input.Bool();
        lcd.BlinkColon(m.blink);
        if (!m.blink) m.colonPhase = true;
        break;
      case 10:
        m.flash = input.Bool();
        lcd.FlashDigits(m.flash);
        if (!m.flash) m.digitPhase = true;
        break;
      case 11:
      case 12: {
        const Colour colour = MakeColour(input);
        if (input.Bool()) {
          lcd.ForeColor(colour);
          m.fore = colour;
        } else {
          lcd.BackColor(colour);
          m.back = colour;
        }
        if (m.container >= 0) m.picture = Model::Picture::Cleared;
        break;
      }
      case 13: {
        const bool fore = input.Bool();
        const Colour answer = MakeColour(input);
        if (input.Bool()) stage.dialogs.colourAnswers.push_back(std::nullopt);
        else stage.dialogs.colourAnswers.push_back(answer);
        // The colour comes back as the dialog hands it over; a new one recolours and redraws.
        Colour& held = fore ? m.fore : m.back;
        const Colour old = held;
        if (fore) lcd.SelectForeColor();
        else lcd.SelectBackColor();
        held = fore ? lcd.ForeColor() : lcd.BackColor();
        if (held != old) ModelRedraw(m);
        break;
      }
      default: {
        // The client reshapes one of its boxes.
        const auto index = static_cast<std::size_t>(input.Range(0, 2));
        Stage::Shape(input, *stage.boxes3[index]);
        if (static_cast<int>(index) == m.container) m.picture = Model::Picture::Unknown;
        resized = true;
        break;
      }
    }

    fuzz::Trace("op " + std::to_string(op) + ": mode " + std::to_string(m.mode) + ", container " +
                std::to_string(m.container) + ", alignment " + std::to_string(m.alignment) + ", caption " +
                fuzz::Quoted(m.caption) + ", picture " + std::to_string(static_cast<int>(m.picture)) +
                (m.container >= 0 ? ", box " + std::to_string(stage.boxes3[m.container]->WidthTwips() / 15) + " x " +
                                        std::to_string(stage.boxes3[m.container]->HeightTwips() / 15)
                                  : std::string()));
    FUZZ_CHECK(stage.lcd->Caption() == m.caption, fuzz::Quoted(stage.lcd->Caption()) + " stored, expected " +
                                                     fuzz::Quoted(m.caption));
    FUZZ_CHECK(stage.boxes.shown.size() == messages + (expectedMessage ? 1 : 0),
               std::to_string(stage.boxes.shown.size() - messages) + " message boxes");
    if (expectedMessage) {
      FUZZ_CHECK(stage.boxes.shown.back().prompt == *expectedMessage, stage.boxes.shown.back().prompt);
    }

    const Snapshot after = Take(stage);
    FUZZ_CHECK(after.formScale == before.formScale, "the form's scale was not put back");
    FUZZ_CHECK(after.formPicture == before.formPicture, "the form's own picture changed");
    for (std::size_t i = 0; i < stage.boxes3.size(); ++i) {
      const bool current = static_cast<int>(i) == m.container;
      if (resized) break;
      FUZZ_CHECK(after.widths[i] == before.widths[i], "box " + std::to_string(i) + " changed its width");
      if (!current) {
        FUZZ_CHECK(after.heights[i] == before.heights[i], "box " + std::to_string(i) + " changed its height");
        FUZZ_CHECK(after.pictures[i] == before.pictures[i], "box " + std::to_string(i) + " was drawn on");
        continue;
      }
      if (after.heights[i] != before.heights[i]) {
        const PictureBox& box = *stage.boxes3[i];
        const int outer = 25 + (box.BorderStyle() == 1 ? (box.Appearance() == 1 ? 4 : 2) : 0);
        FUZZ_CHECK(measured && m.mode == 0 && after.heights[i] == outer * 15.0,
                   "box " + std::to_string(i) + " height " + std::to_string(after.heights[i] / 15.0));
      }
    }

    if (m.container >= 0 && m.picture != Model::Picture::Unknown && m.glyphHeight) {
      CheckPicture(m, stage.boxes3[static_cast<std::size_t>(m.container)]->PersistentImage());
    }
  }
  return 0;
}
