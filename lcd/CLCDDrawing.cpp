// How a CLCD object recolours its strip and draws a caption into its box:
// the cell size, the pen's start for each alignment and one stretched copy
// per character.
#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "automation/Rounding.h"
#include "lcd/CLCDState.h"
#include "lcd/StripCache.h"
#include "lcd/lfrmWork.h"
#include "platform/forms/Units.h"
#include "platform/raster/Blit.h"
#include "platform/raster/RasterOp.h"

namespace lcd {

namespace {

using platform::PictureBox;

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

// The caption as the read-out shows it: the characters it has cells for, in
// upper case as the cells draw them. Assistive technologies read this.
std::string ShownCharacters(const std::string& caption) {
  std::string shown;
  for (const char character : caption) {
    if (kCellOf[static_cast<unsigned char>(character)].kind == CellKind::None) continue;
    shown += character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
  }
  return shown;
}

// A real measure as a whole number, halves to even, kept within an Integer.
int RoundToInteger(double value) {
  const double rounded = automation::RoundHalfEven(value);
  return static_cast<int>(std::clamp(rounded, double{std::numeric_limits<std::int16_t>::min()},
                                     double{std::numeric_limits<std::int16_t>::max()}));
}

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

// The strip recoloured in five block copies:
// result = (back AND NOT strip) OR (fore AND strip), bit by bit, so white
// becomes the fore colour, black the back colour and grey a dimmer mixture.
void CLCD::State::ColorizeDigits() {
  PictureBox* box = LiveContainer();
  if (!box) return;
  // A new background clears the image and asks the window to show the blank box.
  box->BackColor(backColour);

  const RecolouredStrip::ColourPair colours{platform::ResolveColour(foreColour), platform::ResolveColour(backColour)};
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

  temp2.BackColor(backColour);
  platform::BitBlt(temp1.hDC(), 0, 0, width, height, original.hDC(), 0, 0, platform::NOTSRCCOPY);
  platform::BitBlt(temp2.hDC(), 0, 0, width, height, temp1.hDC(), 0, 0, platform::SRCAND);
  temp1.BackColor(foreColour);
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
      const int outer = kStripGlyphHeight + 2 * box.BorderPixels();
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
      glyphHeight = RoundToInteger(pixels) - 2 * box.BorderPixels();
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
    box->ShownText(std::string());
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
      box->ShownText(std::string());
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
  box->ShownText(glyphHeight > 0 ? ShownCharacters(caption) : std::string());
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

}  // namespace lcd
