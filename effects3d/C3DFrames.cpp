// The composite painters: Frame (a group box drawn around a control) and
// StatusBar (a sunken status line in place of a label).
#include <algorithm>
#include <string>
#include <utility>

#include "automation/Rounding.h"
#include "effects3d/C3DState.h"

namespace effects3d {

namespace {

// The byte length of `text` less its last character (a whole UTF-8 sequence).
std::size_t WithoutLastCharacter(const std::string& text) {
  std::size_t end = text.size();
  if (end == 0) return 0;
  --end;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

// Drops characters from the end until the text is no wider than `room`.
// A very long text is first cut, by halving, to a little more than the
// longest prefix that fits, so the character-by-character loop stays short;
// no font narrows a prefix that is many characters longer.
void ShortenToFit(BorrowedSurface& surface, std::string& text, double room) {
  constexpr std::size_t kLongText = 256;
  constexpr std::size_t kSlack = 16;
  if (text.size() > kLongText && surface.TextWidth(text) > room) {
    std::size_t fits = 0, tooWide = text.size();
    while (tooWide - fits > 1) {
      const std::size_t middle = fits + (tooWide - fits) / 2;
      if (surface.TextWidth(std::string_view(text).substr(0, middle)) > room) {
        tooWide = middle;
      } else {
        fits = middle;
      }
    }
    std::size_t keep = std::min(text.size(), tooWide + kSlack);
    while (keep < text.size() && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) ++keep;
    text.resize(keep);
  }
  while (!text.empty() && surface.TextWidth(text) > room) text.resize(WithoutLastCharacter(text));
}

}  // namespace

void C3D::State::Frame(const automation::ObjectRef& oControl, std::string& sText, const automation::Variant& bStyle) {
  Painting painting(*this);
  SetUpSurface(ParentOf(oControl));
  ReadBounds(oControl);
  ApplyFont();

  platform::Colour c1 = shadowColour, c2 = kHighlight;
  if (GivenAsOne(bStyle)) std::swap(c1, c2);

  const std::int64_t L = controlLeft, T = controlTop, W = controlWidth, H = controlHeight;
  std::int64_t hh = 0;
  if (!sText.empty()) {
    hh = automation::IntDiv(automation::ToLong(surface.TextHeight(sText)), 2);
    if (style != 0) hh += 1;
  }

  // A control too narrow for any character keeps its frame and loses the caption.
  ShortenToFit(surface, sText, static_cast<double>(W - 10));

  const std::int64_t tw = automation::ToLong(surface.TextWidth(sText));
  const std::int64_t lm = automation::IntDiv(W - tw, 2);
  const std::int64_t rm = W - tw - lm;
  const std::int64_t ty = T - 2 * hh;
  const std::int64_t h = H + hh;

  // The top edge runs in two pieces around a gap tw wide; an alignment other
  // than right or centred lays it out as left.
  auto piece = [this](std::int64_t x, std::int64_t y, std::int64_t across, platform::Colour colour) {
    surface.LineBy(static_cast<double>(x), static_cast<double>(y), static_cast<double>(across), 0, colour);
  };
  auto moveBy = [this](double dx, double dy) {
    surface.CurrentX(surface.CurrentX() + dx);
    surface.CurrentY(surface.CurrentY() + dy);
  };
  auto step = [this](std::int64_t dx, std::int64_t dy, platform::Colour colour) {
    surface.LineStep(static_cast<double>(dx), static_cast<double>(dy), colour);
  };

  // The dark (or, raised, the light) rectangle.
  const std::int64_t top1 = T - hh - 2;
  switch (alignment) {
    case 1: piece(L - 2, top1, W - tw - 6, c1); break;
    case 2: piece(L - 2, top1, lm, c1); break;
    default: piece(L - 2, top1, 10, c1); break;
  }
  const double cx = surface.CurrentX();
  const double afterGap = cx + static_cast<double>(tw);
  switch (alignment) {
    case 1: surface.LineBy(afterGap, static_cast<double>(top1), 10, 0, c1); break;
    case 2: surface.LineBy(afterGap, static_cast<double>(top1), static_cast<double>(rm + 4), 0, c1); break;
    default: surface.LineBy(afterGap, static_cast<double>(top1), static_cast<double>(W - tw - 6), 0, c1); break;
  }
  moveBy(-2, 2);
  step(0, h, c1);
  step(-(W + 1), 0, c1);
  moveBy(-1, 1);
  step(0, -(h + 3), c1);

  // The other rectangle, one pixel right of and below the first.
  const std::int64_t top2 = T - hh - 1;
  switch (alignment) {
    case 1: piece(L - 1, top2, W - tw - 6, c2); break;
    case 2: piece(L - 1, top2, lm, c2); break;
    default: piece(L - 1, top2, 9, c2); break;
  }
  const double afterGap2 = surface.CurrentX() + static_cast<double>(tw);
  switch (alignment) {
    case 1: surface.LineBy(afterGap2, static_cast<double>(top2), 9, 0, c2); break;
    case 2: surface.LineBy(afterGap2, static_cast<double>(top2), static_cast<double>(rm + 3), 0, c2); break;
    default: surface.LineBy(afterGap2, static_cast<double>(top2), static_cast<double>(W - tw - 6), 0, c2); break;
  }
  moveBy(-1, 0);
  step(0, h + 2, c2);
  step(-(W + 2), 0, c2);
  step(0, -(h + 2), c2);

  // The caption straddles the top edge; the plain style sits a pixel higher.
  if (!sText.empty()) {
    PrintStyled(style, sText, foreColor, {cx, static_cast<double>(style == 0 ? ty - 1 : ty)});
  }

  RestoreSurface();
  RestoreFont();
}

// Style, Depth and Width are borrowed for one sunken ring and given back,
// also when the border stops on an error.
void C3D::State::StatusBar(const automation::ObjectRef& oControl, const std::string& sStatus) {
  automation::Object& label = ControlObject(oControl);
  if (label.Get("Visible").ToBool()) label.Let("Visible", false);

  const std::int16_t savedStyle = style, savedDepth = depth, savedWidth = width;
  auto giveBack = [&] {
    LetStyle(savedStyle);
    depth = savedDepth;
    width = savedWidth;
  };
  LetStyle(2);
  depth = 1;
  width = 0;
  try {
    Border(oControl);
  } catch (...) {
    giveBack();
    throw;
  }
  giveBack();

  label.Let("Caption", " " + sStatus);
  if (style == 0) {
    Caption(oControl, automation::Variant::Missing(), std::int16_t{0}, std::int16_t{1});
  } else {
    Caption(oControl, automation::Variant::Missing(), automation::Variant::Missing(), automation::Variant::Missing());
  }
}

}  // namespace effects3d
