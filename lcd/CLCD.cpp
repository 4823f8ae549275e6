#include "lcd/CLCD.h"

#include <algorithm>
#include <array>
#include <limits>

#include "automation/ClassRegistry.h"
#include "automation/InterfaceBuilder.h"
#include "automation/Rounding.h"
#include "lcd/GlyphStrip.h"
#include "lcd/RecolouredStrip.h"
#include "lcd/StripCache.h"
#include "lcd/frmColourDialog.h"
#include "lcd/lfrmWork.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Units.h"
#include "platform/raster/Blit.h"
#include "platform/raster/RasterOp.h"

namespace lcd {

namespace {

using automation::Variant;
using automation::VariantType;
using platform::Colour;
using platform::PictureBox;

constexpr const char* kNoContainer = "The Container property has not been set!";
constexpr const char* kNotAPictureBox = "LCD container is not a PictureBox!";

// The published values as the Integers they are stored as.
constexpr std::int16_t kAlignLeft = static_cast<std::int16_t>(Alignment::Left);
constexpr std::int16_t kAlignRight = static_cast<std::int16_t>(Alignment::Right);
constexpr std::int16_t kAlignCentre = static_cast<std::int16_t>(Alignment::Centred);

constexpr std::int16_t kFitContainerToLcd = static_cast<std::int16_t>(AutoSizeMode::ContainerFitsLcd);
constexpr std::int16_t kFitLcdToContainer = static_cast<std::int16_t>(AutoSizeMode::LcdFitsContainer);
constexpr std::int16_t kKeepSizes = static_cast<std::int16_t>(AutoSizeMode::KeepSizes);

constexpr int kStripGlyphHeight = GlyphStrip::kBandHeight;

// The strip cell a character is drawn from. Narrow cells come in pairs, lit
// (even) then unlit (odd).
enum class CellKind : std::uint8_t { None, Wide, Narrow };
struct Cell {
  CellKind kind = CellKind::None;
  std::uint8_t index = 0;
};

constexpr std::array<Cell, 256> MakeCellTable() {
  std::array<Cell, 256> table{};
  for (int digit = 0; digit <= 9; ++digit) table['0' + digit] = {CellKind::Wide, static_cast<std::uint8_t>(digit)};
  table['-'] = {CellKind::Wide, GlyphStrip::kMinusCell};
  table[' '] = {CellKind::Wide, GlyphStrip::kBlankCell};
  table['a'] = table['A'] = {CellKind::Wide, GlyphStrip::kACell};
  table['p'] = table['P'] = {CellKind::Wide, GlyphStrip::kPCell};
  table['.'] = {CellKind::Narrow, GlyphStrip::kPointLit};
  table[':'] = {CellKind::Narrow, GlyphStrip::kColonLit};
  table[','] = {CellKind::Narrow, GlyphStrip::kTickLit};
  return table;
}
constexpr std::array<Cell, 256> kCellOf = MakeCellTable();

// A blanked read-out keeps every character's room: digits become the blank
// cell and separators their unlit form.
Cell PickCell(unsigned char character, bool digitPhase, bool colonPhase) {
  Cell cell = kCellOf[character];
  if (cell.kind == CellKind::Wide && !digitPhase) cell.index = GlyphStrip::kBlankCell;
  if (cell.kind == CellKind::Narrow) {
    const bool unlit = !digitPhase || (character == ':' && !colonPhase);
    if (unlit) cell.index = static_cast<std::uint8_t>(cell.index | 1);
  }
  return cell;
}

// A real measure as a whole number, halves to even, kept within an Integer.
int RoundToInteger(double value) {
  const double rounded = automation::RoundHalfEven(value);
  return static_cast<int>(std::clamp(rounded, double{std::numeric_limits<std::int16_t>::min()},
                                     double{std::numeric_limits<std::int16_t>::max()}));
}

void Message(const char* text, int icon) { platform::MsgBox(text, platform::MsgBoxFlags::kOkOnly | icon); }

// The box stands directly on its form when the surface that holds it is the form.
bool StandsOnForm(const PictureBox& box) { return box.Holder().hWnd() == box.ParentForm().hWnd(); }

// Runs `action` with the box's form counting in pixels, then puts the form's scale back.
template <typename Action>
void WithFormInPixels(PictureBox& box, Action action) {
  platform::Form& form = box.ParentForm();
  const std::int16_t saved = form.ScaleMode();
  form.ScaleMode(platform::ScaleMode::Pixels);
  action();
  form.ScaleMode(saved);
}

}  // namespace

struct CLCD::State {
  std::int16_t bandOffset = GlyphStrip::kUnlitHiddenBand;
  bool colonPhase = true;
  bool digitPhase = true;
  std::string caption;
  std::int16_t autoSizeMode = kFitContainerToLcd;
  bool sizeValid = false;
  int glyphHeight = 0;
  // Kept as a real: a tall box inside a twips holder would overflow an Integer.
  double rememberedHeight = 0;
  int wideWidth = 0;
  int narrowWidth = 0;
  bool showUnlit = false;
  std::int16_t alignment = kAlignRight;
  bool blinkColon = false;
  bool flashDigits = false;
  Colour foreColor = 0x000000FF;
  Colour backColor = 0;
  std::shared_ptr<frmColourDialog> dialogForm = std::make_shared<frmColourDialog>();
  // The strip the cells are drawn from, in the resolved colours it was last
  // recoloured in; none before the first recolouring. Read-outs in the same
  // colours hold the same one.
  std::shared_ptr<const RecolouredStrip> strip;
  std::shared_ptr<PictureBox> container;
  // A control cannot be used once its form is gone; the box counts as unset then.
  std::weak_ptr<automation::Object> containerForm;

  PictureBox* LiveContainer() const {
    if (!container || containerForm.expired()) return nullptr;
    return container.get();
  }

  frmColourDialog& DialogForm() {
    dialogForm->Load();
    return *dialogForm;
  }

  void ColorizeDigits();
  void SizeDigits(PictureBox& box);
  std::int64_t CenterOffset(const PictureBox& box) const;
  void DrawCaption(const std::string& text);
  bool DrawDigit(PictureBox& box, int cell, std::int64_t& pen);
  bool DrawSeparator(PictureBox& box, int cell, std::int64_t& pen);
  bool StretchCell(PictureBox& box, int sourceColumn, int sourceWidth, int width, std::int64_t& pen);
};

// The strip recoloured in five block copies:
// result = (back AND NOT strip) OR (fore AND strip), bit by bit, so white
// becomes the fore colour, black the back colour and grey a dimmer mixture.
void CLCD::State::ColorizeDigits() {
  PictureBox* box = LiveContainer();
  if (!box) return;
  // A new background clears the image and asks the window to show the blank box.
  box->BackColor(backColor);

  const RecolouredStrip::ColourPair colours{platform::ResolveColour(foreColor), platform::ResolveColour(backColor)};
  if (strip && strip->Colours() == colours) return;
  DialogForm();  // the read-out's own form loads at its first recolouring, as it always has
  StripCache& cache = StripCache::Shared();
  if (auto shared = cache.Find(colours)) {
    strip = std::move(shared);
    return;
  }

  // Recoloured into a strip no other read-out holds, then published: the
  // one held until now is written over only when this read-out is its only
  // holder (every strip is made writable, so the cast is sound); the copies
  // below cannot fail, so it is never left half done.
  std::shared_ptr<RecolouredStrip> fresh = strip.use_count() == 1 ? std::const_pointer_cast<RecolouredStrip>(strip)
                                                                  : std::make_shared<RecolouredStrip>();
  const auto work = std::make_shared<lfrmWork>();
  work->Load();

  PictureBox& original = work->picOriginal();
  PictureBox& temp1 = work->picTempImage1();
  PictureBox& temp2 = work->picTempImage2();
  // The picture's measures in its form's twips, larger than the surfaces:
  // the copies clip to them.
  const int width = static_cast<int>(automation::RoundHalfEven(original.Width()));
  const int height = static_cast<int>(automation::RoundHalfEven(original.Height()));

  temp2.BackColor(backColor);
  platform::BitBlt(temp1.hDC(), 0, 0, width, height, original.hDC(), 0, 0, platform::NOTSRCCOPY);
  platform::BitBlt(temp2.hDC(), 0, 0, width, height, temp1.hDC(), 0, 0, platform::SRCAND);
  temp1.BackColor(foreColor);
  platform::BitBlt(temp1.hDC(), 0, 0, width, height, original.hDC(), 0, 0, platform::SRCAND);
  platform::BitBlt(fresh->hDC(), 0, 0, width, height, temp2.hDC(), 0, 0, platform::SRCCOPY);
  platform::BitBlt(fresh->hDC(), 0, 0, width, height, temp1.hDC(), 0, 0, platform::SRCPAINT);
  work->Unload();
  fresh->Colours(colours);
  cache.Publish(fresh);
  strip = std::move(fresh);
}

void CLCD::State::SizeDigits(PictureBox& box) {
  switch (autoSizeMode) {
    case kFitContainerToLcd: {
      glyphHeight = kStripGlyphHeight;
      int outer = kStripGlyphHeight;
      if (box.BorderStyle() == 1) outer += box.Appearance() == 1 ? 4 : 2;
      if (StandsOnForm(box)) {
        WithFormInPixels(box, [&] { box.Height(outer); });
      } else {
        box.SetBoundsTwips(box.LeftTwips(), box.TopTwips(), box.WidthTwips(),
                           outer * platform::Screen::TwipsPerPixelY());
      }
      break;
    }
    case kFitLcdToContainer: {
      double pixels = 0;
      // Inside a frame or another box the height is measured in twips,
      // whatever that holder's own scale.
      WithFormInPixels(box, [&] {
        pixels = StandsOnForm(box) ? box.Height() : box.HeightTwips() / platform::Screen::TwipsPerPixelY();
      });
      glyphHeight = RoundToInteger(pixels);
      if (box.BorderStyle() == 1) {
        glyphHeight -= 2;
        if (box.Appearance() == 1) glyphHeight -= 2;
      }
      break;
    }
    case kKeepSizes:
      glyphHeight = kStripGlyphHeight;
      break;
    default:
      break;  // the glyph height stays as it was
  }
  wideWidth = RoundToInteger(glyphHeight * double{GlyphStrip::kWideWidth} / kStripGlyphHeight);
  narrowWidth = RoundToInteger(glyphHeight * double{GlyphStrip::kNarrowWidth} / kStripGlyphHeight);
  sizeValid = true;
}

std::int64_t CLCD::State::CenterOffset(const PictureBox& box) const {
  std::int64_t used = 0;
  for (const unsigned char character : caption) {
    const CellKind kind = kCellOf[character].kind;
    if (kind == CellKind::Wide) used += wideWidth;
    if (kind == CellKind::Narrow) used += narrowWidth;
  }
  const auto spare = static_cast<std::int64_t>(automation::RoundHalfEven(box.ScaleWidth() - double(used)));
  return automation::IntDiv(spare, 2);
}

void CLCD::State::DrawCaption(const std::string& text) {
  PictureBox* box = LiveContainer();
  if (!box) return;
  box->Cls();
  if (text.empty()) {
    box->Refresh();  // the cleared box shows at once, as a clear on screen does
    return;
  }
  caption = text;

  std::int64_t pen = 0;
  switch (alignment) {
    case kAlignLeft: pen = 0; break;
    case kAlignRight: pen = static_cast<std::int64_t>(automation::RoundHalfEven(box->ScaleWidth() - 1)); break;
    case kAlignCentre: pen = CenterOffset(*box); break;
    default:
      // An alignment with neither a start nor an order draws nothing.
      box->Refresh();
      return;
  }

  // A cell without area shows nothing.
  if (glyphHeight > 0) {
    auto draw = [&](unsigned char character) {
      const Cell cell = PickCell(character, digitPhase, colonPhase);
      if (cell.kind == CellKind::Wide) return DrawDigit(*box, cell.index, pen);
      if (cell.kind == CellKind::Narrow) return DrawSeparator(*box, cell.index, pen);
      return true;
    };
    if (alignment == kAlignRight) {
      for (auto it = caption.rbegin(); it != caption.rend(); ++it)
        if (!draw(static_cast<unsigned char>(*it))) break;
    } else {
      for (const char character : caption)
        if (!draw(static_cast<unsigned char>(character))) break;
    }
  }
  box->Refresh();
}

bool CLCD::State::DrawDigit(PictureBox& box, int cell, std::int64_t& pen) {
  return StretchCell(box, GlyphStrip::WideColumn(cell), GlyphStrip::kWideWidth, wideWidth, pen);
}

bool CLCD::State::DrawSeparator(PictureBox& box, int cell, std::int64_t& pen) {
  return StretchCell(box, GlyphStrip::NarrowColumn(cell), GlyphStrip::kNarrowWidth, narrowWidth, pen);
}

// Draws one cell at the pen and moves the pen past it. Returns false once the
// pen has left the box, where every further cell would be clipped away.
bool CLCD::State::StretchCell(PictureBox& box, int sourceColumn, int sourceWidth, int width, std::int64_t& pen) {
  const std::int64_t boxWidth = box.PersistentImage().Width();
  std::int64_t x = pen;
  if (alignment == kAlignRight) {
    x = pen - width;
    pen = x;
  } else {
    pen += width;
  }
  if (x < boxWidth && x + width > 0 && strip) {
    platform::StretchBlt(box.hDC(), static_cast<int>(x), 0, width, glyphHeight, strip->hDC(),
                         sourceColumn, bandOffset, sourceWidth, GlyphStrip::kBandHeight, platform::SRCCOPY);
  }
  return alignment == kAlignRight ? pen > 0 : pen < boxWidth;
}

CLCD::CLCD() : state_(std::make_unique<State>()) {}

CLCD::~CLCD() {
  if (PictureBox* box = state_->LiveContainer()) {
    box->Cls();
    box->Refresh();
  }
  state_->container.reset();
  state_->dialogForm->Unload();
  state_->dialogForm.reset();
}

void CLCD::Caption(std::string text) {
  State& s = *state_;
  PictureBox* box = s.LiveContainer();
  if (!box) {
    Message(kNoContainer, platform::MsgBoxFlags::kExclamation);
    return;
  }
  const double height = box->Height();
  if (s.autoSizeMode == kFitLcdToContainer && height != s.rememberedHeight) s.sizeValid = false;
  s.rememberedHeight = automation::RoundHalfEven(height);
  if (!s.sizeValid) s.SizeDigits(*box);
  if (s.blinkColon) s.colonPhase = !s.colonPhase;
  if (s.flashDigits) s.digitPhase = !s.digitPhase;
  s.DrawCaption(text);
}

const std::string& CLCD::Caption() const { return state_->caption; }

void CLCD::Redisplay() { Caption(state_->caption); }

void CLCD::Container(const automation::ObjectRef& object) {
  auto box = std::dynamic_pointer_cast<PictureBox>(object);
  if (!box) {
    Message(kNotAPictureBox, platform::MsgBoxFlags::kCritical);
    return;
  }
  // A box whose form has gone raises here, before anything is changed.
  std::weak_ptr<automation::Object> form = box->ParentForm().Self();
  State& s = *state_;
  s.container = box;
  s.containerForm = std::move(form);
  box->AutoRedraw(true);
  box->ScaleMode(platform::ScaleMode::Pixels);
  s.ColorizeDigits();
}

void CLCD::AutoSize(std::int16_t mode) {
  state_->autoSizeMode = mode;
  state_->sizeValid = false;
}

void CLCD::Cls() { Caption(std::string()); }

bool CLCD::ShowUnlitSegments() const { return state_->showUnlit; }

void CLCD::ShowUnlitSegments(bool on) {
  State& s = *state_;
  s.showUnlit = on;
  s.bandOffset = on ? GlyphStrip::kUnlitShownBand : GlyphStrip::kUnlitHiddenBand;
  s.DrawCaption(s.caption);
}

std::int16_t CLCD::Alignment() const { return state_->alignment; }

void CLCD::Alignment(std::int16_t alignment) {
  state_->alignment = alignment;
  state_->DrawCaption(state_->caption);
}

bool CLCD::BlinkColon() const { return state_->blinkColon; }

void CLCD::BlinkColon(bool on) {
  state_->blinkColon = on;
  if (!on) state_->colonPhase = true;
}

bool CLCD::FlashDigits() const { return state_->flashDigits; }

void CLCD::FlashDigits(bool on) {
  state_->flashDigits = on;
  if (!on) state_->digitPhase = true;
}

Colour CLCD::ForeColor() const { return state_->foreColor; }

void CLCD::ForeColor(Colour colour) {
  state_->foreColor = colour;
  state_->ColorizeDigits();
}

Colour CLCD::BackColor() const { return state_->backColor; }

void CLCD::BackColor(Colour colour) {
  state_->backColor = colour;
  state_->ColorizeDigits();
}

void CLCD::SelectForeColor() {
  State& s = *state_;
  platform::CommonDialog& dialog = s.DialogForm().CommonDialog1();
  dialog.Flags(platform::DialogFlags::kRgbInit);
  dialog.Color(s.foreColor);
  dialog.ShowColor();
  // A cancel hands back the colour it was given, so nothing happens.
  if (dialog.Color() == s.foreColor) return;
  ForeColor(dialog.Color());
  s.DrawCaption(s.caption);
}

void CLCD::SelectBackColor() {
  State& s = *state_;
  platform::CommonDialog& dialog = s.DialogForm().CommonDialog1();
  dialog.Flags(platform::DialogFlags::kRgbInit);
  dialog.Color(s.backColor);
  dialog.ShowColor();
  if (dialog.Color() == s.backColor) return;
  BackColor(dialog.Color());
  s.DrawCaption(s.caption);
}

const automation::InterfaceInfo& CLCD::TypeInfo() {
  static const automation::InterfaceInfo info = [] {
    auto none = [](auto action) {
      return [action](CLCD& lcd, std::span<Variant>) {
        action(lcd);
        return Variant();
      };
    };
    auto colour = [](Colour c) { return Variant(static_cast<std::int32_t>(c)); };
    automation::InterfaceBuilder<CLCD> b;
    b.Names("_CLCD", "CLCD", "{C78B5FDF-0909-11D0-A1DE-444553540000}", "{C78B5FE0-0909-11D0-A1DE-444553540000}");
    b.Let("Caption", VariantType::String, [](CLCD& lcd, const Variant& v) { lcd.Caption(v.ToString()); },
          0x6803001C, "Sets or returns a string value that determines the information displayed by the LCD.")
        .Get("Caption", VariantType::String, [](CLCD& lcd) { return Variant(lcd.Caption()); }, 0x6803001C,
             "Sets or returns a string value that determines the information displayed by the LCD.")
        .Method("Redisplay", {}, none([](CLCD& lcd) { lcd.Redisplay(); }), 0x60030024,
                "Redisplays the current LCD window.  Useful when the size of the window changes.")
        .SetRef("Container",
                [](CLCD& lcd, const Variant& v) { lcd.Container(v.IsObject() ? v.ToObject() : nullptr); },
                0x68030028, "Specifies the PictureBox container to be used as the LCD container.")
        .Let("AutoSize", VariantType::Integer, [](CLCD& lcd, const Variant& v) { lcd.AutoSize(v.ToInteger()); },
             0x6803002C,
             "Determines whether the LCD size should be changed to fit the container, the container changed to "
             "fit the LCD or if both sizes should remain as they are.")
        .Method("Cls", {}, none([](CLCD& lcd) { lcd.Cls(); }), 0x60030030, "Clears the LCD window.")
        .Property("ShowUnlitSegments", VariantType::Boolean,
                  [](CLCD& lcd) { return Variant(lcd.ShowUnlitSegments()); },
                  [](CLCD& lcd, const Variant& v) { lcd.ShowUnlitSegments(v.ToBool()); }, 0x68030034,
                  "Sets or returns a value determining whether or not unlit digit segments should be displayed.")
        .Property("Alignment", VariantType::Integer, [](CLCD& lcd) { return Variant(lcd.Alignment()); },
                  [](CLCD& lcd, const Variant& v) { lcd.Alignment(v.ToInteger()); }, 0x6803003C,
                  "Sets or returns the LCD alignment property.  Can be left-justified, right-justified or centered.")
        .Property("BlinkColon", VariantType::Boolean, [](CLCD& lcd) { return Variant(lcd.BlinkColon()); },
                  [](CLCD& lcd, const Variant& v) { lcd.BlinkColon(v.ToBool()); }, 0x68030044,
                  "Sets or returns a value that determines whether or not colons in the display should blink.")
        .Property("FlashDigits", VariantType::Boolean, [](CLCD& lcd) { return Variant(lcd.FlashDigits()); },
                  [](CLCD& lcd, const Variant& v) { lcd.FlashDigits(v.ToBool()); }, 0x6803004C,
                  "Sets or returns a value that determines whether or not the digits in the LCD window should "
                  "flash.")
        .Property("ForeColor", VariantType::Long, [colour](CLCD& lcd) { return colour(lcd.ForeColor()); },
                  [](CLCD& lcd, const Variant& v) { lcd.ForeColor(static_cast<Colour>(v.ToLong())); }, 0x68030054,
                  "Sets or returns a value specifying the color of the digits.")
        .Method("SelectBackColor", {}, none([](CLCD& lcd) { lcd.SelectBackColor(); }), 0x6003005C,
                "Opens up a common dialog color selection window and allows you to select a color for the "
                "background.")
        .Method("SelectForeColor", {}, none([](CLCD& lcd) { lcd.SelectForeColor(); }), 0x60030060,
                "Opens a color selection dialog to allow the user to change the digits color.")
        .Property("BackColor", VariantType::Long, [colour](CLCD& lcd) { return colour(lcd.BackColor()); },
                  [](CLCD& lcd, const Variant& v) { lcd.BackColor(static_cast<Colour>(v.ToLong())); }, 0x68030064,
                  "Sets or returns the background color of the LCD.");
    return b.Build();
  }();
  return info;
}

void CLCD::Register() {
  automation::ClassRegistry::Instance().Register(TypeInfo(), [] { return std::make_shared<CLCD>(); });
}

}  // namespace lcd
