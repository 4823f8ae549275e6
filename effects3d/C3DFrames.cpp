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

// What sets a frame's two rings apart. Each ring is a top edge in two pieces
// around the caption's gap, then the right, bottom and left edges drawn on
// from the current point; the outer ring starts two pixels up and left of the
// control (and hh higher), the inner one a pixel nearer.
struct Move {
  int dx, dy;
};
struct FrameRing {
  int inset;         // the ring's corner is (L - inset, T - hh - inset)
  int besideGap;     // the short piece of the top edge, for a left or right caption
  int centredExtra;  // added to rm for the piece right of a centred caption
  Move toRightEdge;  // from the top edge's end
  int downExtra;     // the right edge runs h + downExtra
  int acrossExtra;   // the bottom edge runs W + acrossExtra
  Move toLeftEdge;   // before the left edge
  int upExtra;       // the left edge runs h + upExtra
};
constexpr FrameRing kOuterRing{2, 10, 4, {-2, 2}, 0, 1, {-1, 1}, 3};
constexpr FrameRing kInnerRing{1, 9, 3, {-1, 0}, 2, 2, {0, 0}, 2};

// The measures both rings are laid out from, in pixels of the surface.
struct FrameMeasures {
  std::int64_t L, T, W, hh, h, tw, lm, rm;
  Alignment alignment;
};

// Draws one ring in `colour` and answers where its caption gap begins (the
// current point after the first piece of the top edge).
double DrawFrameRing(BorrowedSurface& surface, const FrameRing& ring, const FrameMeasures& m,
                     platform::Colour colour) {
  auto moveBy = [&](Move move) {
    if (move.dx == 0 && move.dy == 0) return;
    surface.CurrentX(surface.CurrentX() + move.dx);
    surface.CurrentY(surface.CurrentY() + move.dy);
  };
  auto step = [&](std::int64_t dx, std::int64_t dy) {
    surface.LineStep(static_cast<double>(dx), static_cast<double>(dy), colour);
  };

  // The long piece fills what the caption and the short piece leave of the
  // edge; an alignment other than right or centred lays the edge out as left.
  const std::int64_t longPiece = m.W - m.tw - 6;
  std::int64_t first = ring.besideGap, second = longPiece;
  if (m.alignment == Alignment::Right) {
    first = longPiece;
    second = ring.besideGap;
  } else if (m.alignment == Alignment::Centred) {
    first = m.lm;
    second = m.rm + ring.centredExtra;
  }
  const double y = static_cast<double>(m.T - m.hh - ring.inset);
  surface.LineBy(static_cast<double>(m.L - ring.inset), y, static_cast<double>(first), 0, colour);
  const double gap = surface.CurrentX();
  surface.LineBy(gap + static_cast<double>(m.tw), y, static_cast<double>(second), 0, colour);
  moveBy(ring.toRightEdge);
  step(0, m.h + ring.downExtra);
  step(-(m.W + ring.acrossExtra), 0);
  moveBy(ring.toLeftEdge);
  step(0, -(m.h + ring.upExtra));
  return gap;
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
  const bool plain = style == static_cast<std::int16_t>(effects3d::Style::Flat);
  std::int64_t hh = 0;
  if (!sText.empty()) {
    hh = automation::IntDiv(automation::ToLong(surface.TextHeight(sText)), 2);
    if (!plain) hh += 1;
  }

  // A control too narrow for any character keeps its frame and loses the caption.
  ShortenToFit(surface, sText, static_cast<double>(W - 10));

  const std::int64_t tw = automation::ToLong(surface.TextWidth(sText));
  const std::int64_t lm = automation::IntDiv(W - tw, 2);
  const FrameMeasures measures{L, T, W, hh, H + hh, tw, lm, W - tw - lm, static_cast<effects3d::Alignment>(alignment)};

  // The dark (or, raised, the light) ring, then the other one a pixel right of and below it.
  const double cx = DrawFrameRing(surface, kOuterRing, measures, c1);
  DrawFrameRing(surface, kInnerRing, measures, c2);

  // The caption straddles the top edge; the plain style sits a pixel higher.
  if (!sText.empty()) {
    const std::int64_t ty = T - 2 * hh;
    PrintStyled(style, sText, foreColour, {cx, static_cast<double>(plain ? ty - 1 : ty)});
  }

  RestoreSurface();
  RestoreFont();
}

// Style, Depth and Width are borrowed for one sunken ring and given back,
// also when the border stops on an error.
void C3D::State::StatusBar(const automation::ObjectRef& oControl, const std::string& sStatus) {
  automation::Object& label = ControlObject(oControl);
  if (label.Get("Visible").ToBool()) label.Let("Visible", false);
  PaintedInPlace(label);

  const std::int16_t savedStyle = style, savedDepth = depth, savedWidth = width;
  auto giveBack = [&] {
    LetStyle(savedStyle);
    depth = savedDepth;
    width = savedWidth;
  };
  LetStyle(static_cast<std::int16_t>(effects3d::Style::Sunken));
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
  if (style == static_cast<std::int16_t>(effects3d::Style::Flat)) {
    Caption(oControl, automation::Variant::Missing(), std::int16_t{0}, std::int16_t{1});
  } else {
    Caption(oControl, automation::Variant::Missing(), automation::Variant::Missing(), automation::Variant::Missing());
  }
}

}  // namespace effects3d
