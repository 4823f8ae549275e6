// Caption: a label's text reprinted as a 3-D effect in one to three passes.
#include <array>

#include "automation/Rounding.h"
#include "platform/forms/Label.h"
#include "effects3d/C3DState.h"

namespace effects3d {

namespace {

// Names a role and not a colour value, because the shadow, text and background colours are known
// only when printing, while the tables below are constants.
enum class PassColour { Highlight, Shadow, Text, Background };

// dx and dy are pixels to the right of and below the text's origin.
struct Pass {
  int dx, dy;
  PassColour colour;
};

// Each style's passes in the order they are printed; later passes cover
// earlier ones only where their glyphs fall.
}  // namespace

// Two-pass tables leave the third entry zeroed, which would read as a highlight pass at the
// origin, so loops must stop at count. The type stands outside the unnamed namespace because
// State's PrintPasses takes it as a parameter.
struct CaptionPasses {
  int count;
  std::array<Pass, 3> pass;
};

namespace {

using enum PassColour;
constexpr CaptionPasses kFlat{1, {{{0, 0, Text}}}};
// For a label at (10, 20) the highlight prints at (10, 20), the shadow at (12, 22) and the text
// last at (11, 21), leaving a light rim at top left and a dark one at bottom right. Sunken swaps
// the two rims.
constexpr CaptionPasses kRaised{3, {{{0, 0, Highlight}, {2, 2, Shadow}, {1, 1, Text}}}};
constexpr CaptionPasses kSunken{3, {{{2, 2, Highlight}, {0, 0, Shadow}, {1, 1, Text}}}};
// The last pass prints in the background colour, so the letters show only by their rims. Engraved
// swaps the rims.
constexpr CaptionPasses kEmbossed{3, {{{0, 0, Highlight}, {2, 2, Shadow}, {1, 1, Background}}}};
constexpr CaptionPasses kEngraved{3, {{{0, 0, Shadow}, {2, 2, Highlight}, {1, 1, Background}}}};
constexpr CaptionPasses kDropShadow{2, {{{3, 3, Shadow}, {0, 0, Text}}}};
// The background copy covers the text copy except for a rim at the lower right. Chiselled keeps
// the rim at the upper left.
constexpr CaptionPasses kHollowShadow{2, {{{2, 2, Text}, {0, 0, Background}}}};
constexpr CaptionPasses kChiselled{2, {{{0, 0, Text}, {2, 2, Background}}}};
constexpr CaptionPasses kHighlightBelow{2, {{{0, 2, Highlight}, {2, 0, Text}}}};

// A value in pixels added to a bound, as a whole number.
std::int32_t Shifted(std::int32_t bound, const automation::Variant& offset) {
  // The sum is converted, not the offset, so fractions survive until the end: 10 and 4.2 make
  // 14.2, which becomes 14.
  return automation::ToLong(static_cast<double>(bound) + offset.ToDouble());
}

}  // namespace

// One pass: the point, then the colour (the background as the surface has it
// now), then the text.
void C3D::State::PrintPasses(const CaptionPasses& passes, const std::string& text, platform::Colour textColour,
                             std::optional<Position> at) {
  // Without a position the text goes to the control's corner, so ReadBounds must have run first.
  const Position origin = at.value_or(Position{static_cast<double>(controlLeft), static_cast<double>(controlTop)});
  for (int i = 0; i < passes.count; ++i) {
    const Pass& pass = passes.pass[static_cast<std::size_t>(i)];
    // Set again for every pass, since Print moves the current point past the text.
    surface.CurrentX(origin.x + pass.dx);
    surface.CurrentY(origin.y + pass.dy);
    switch (pass.colour) {
      case PassColour::Highlight: surface.ForeColor(kHighlight); break;
      case PassColour::Shadow: surface.ForeColor(shadowColour); break;
      case PassColour::Text: surface.ForeColor(textColour); break;
      case PassColour::Background: surface.ForeColor(surface.BackColor()); break;
    }
    surface.Print(text);
  }
}

void C3D::State::PrintFlat(const std::string& text, platform::Colour textColour, std::optional<Position> at) {
  PrintPasses(kFlat, text, textColour, at);
}
void C3D::State::PrintRaised(const std::string& text, platform::Colour textColour, std::optional<Position> at) {
  PrintPasses(kRaised, text, textColour, at);
}
void C3D::State::PrintSunken(const std::string& text, platform::Colour textColour, std::optional<Position> at) {
  PrintPasses(kSunken, text, textColour, at);
}
// Takes no text colour. The 0 handed on is not used, because neither this table nor the engraved
// one has a Text pass.
void C3D::State::PrintEmbossed(const std::string& text, std::optional<Position> at) {
  PrintPasses(kEmbossed, text, 0, at);
}
void C3D::State::PrintEngraved(const std::string& text, std::optional<Position> at) {
  PrintPasses(kEngraved, text, 0, at);
}
void C3D::State::PrintDropShadow(const std::string& text, platform::Colour textColour, std::optional<Position> at) {
  PrintPasses(kDropShadow, text, textColour, at);
}
void C3D::State::PrintHollowShadow(const std::string& text, platform::Colour textColour,
                                   std::optional<Position> at) {
  PrintPasses(kHollowShadow, text, textColour, at);
}
void C3D::State::PrintChiselled(const std::string& text, platform::Colour textColour, std::optional<Position> at) {
  PrintPasses(kChiselled, text, textColour, at);
}
void C3D::State::PrintHighlightBelow(const std::string& text, platform::Colour textColour,
                                     std::optional<Position> at) {
  PrintPasses(kHighlightBelow, text, textColour, at);
}

// Returns whether the style has a painter. A number outside 0 to 8 matches no case, prints nothing
// and gives false.
bool C3D::State::PrintStyled(std::int16_t captionStyle, const std::string& text, platform::Colour textColour,
                             Position at) {
  using enum effects3d::Style;
  switch (static_cast<effects3d::Style>(captionStyle)) {
    case Flat: PrintFlat(text, textColour, at); return true;
    case Raised: PrintRaised(text, textColour, at); return true;
    case Sunken: PrintSunken(text, textColour, at); return true;
    case Embossed: PrintEmbossed(text, at); return true;
    case Engraved: PrintEngraved(text, at); return true;
    case DropShadow: PrintDropShadow(text, textColour, at); return true;
    case HollowShadow: PrintHollowShadow(text, textColour, at); return true;
    case Chiselled: PrintChiselled(text, textColour, at); return true;
    case HighlightBelow: PrintHighlightBelow(text, textColour, at); return true;
  }
  return false;
}

void C3D::State::Caption(const automation::ObjectRef& oControl, const automation::Variant& vFontSwitch,
                         const automation::Variant& vXOffset, const automation::Variant& vYOffset) {
  Painting painting(*this);
  SetUpSurface(ParentOf(oControl));
  ReadBounds(oControl);
  automation::Object& control = ControlObject(oControl);

  // The size is taken as the label has it, without the FontSize property's check.
  if (GivenAsOne(vFontSwitch) && dynamic_cast<platform::Label*>(&control)) {
    fontName = control.Get("FontName").ToString();
    fontSize = control.Get("FontSize").ToInteger();
    fontItalic = control.Get("FontItalic").ToBool();
    fontBold = control.Get("FontBold").ToBool();
    foreColour = static_cast<platform::Colour>(control.Get("ForeColor").ToLong());
  }

  const std::string text = control.Get("Caption").ToString();
  control.Let("Visible", false);
  PaintedInPlace(control);
  ApplyFont();

  Position at{static_cast<double>(controlLeft), static_cast<double>(controlTop)};
  if (!vXOffset.IsMissing()) {
    at.x = Shifted(controlLeft, vXOffset);
    at.y = vYOffset.IsMissing() ? controlTop : Shifted(controlTop, vYOffset);
  }
  PrintStyled(style, text, foreColour, at);

  RestoreSurface();
  RestoreFont();
}

}  // namespace effects3d
