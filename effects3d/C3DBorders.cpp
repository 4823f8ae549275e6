// Painters of lines and boxes only: Border, Panel, DropShadow, FormBorder, Line3D.
#include "automation/Rounding.h"
#include "effects3d/C3DState.h"

namespace effects3d {

using platform::LineStyle;

void C3D::State::Ring(std::int64_t x, std::int64_t y, std::int64_t across, std::int64_t down, platform::Colour p,
                      platform::Colour q) {
  surface.LineBy(static_cast<double>(x), static_cast<double>(y), static_cast<double>(across), 0, p);
  surface.LineStep(0, static_cast<double>(down), q);
  surface.LineStep(static_cast<double>(-across), 0, q);
  surface.LineStep(0, static_cast<double>(-down), p);
}

// Levels go from the inside out, each inner ring before its outer ring, so
// where rings meet the later one shows.
void C3D::State::Border(const automation::ObjectRef& oControl) {
  Painting painting(*this);
  SetUpSurface(ParentOf(oControl));
  ReadBounds(oControl);
  const std::int64_t L = controlLeft, T = controlTop, W = controlWidth, H = controlHeight;
  for (std::int64_t i = 0; i < depth; ++i) {
    const std::int64_t s = 2 * std::int64_t{width} + 2 * i;
    Ring(L - 1 - i, T - 1 - i, W + 2 + 2 * i, H + 2 + 2 * i, bottomRight, topLeft);
    Ring(L - 1 - width - i, T - 1 - width - i, W + 2 + s, H + 2 + s, topLeft, bottomRight);
  }
  RestoreSurface();
}

void C3D::State::Panel(const automation::ObjectRef& oControl) {
  ControlObject(oControl).Let("Visible", false);
  PaintedInPlace(ControlObject(oControl));
  Border(oControl);
}

void C3D::State::DropShadow(const automation::ObjectRef& oControl) {
  Painting painting(*this);
  SetUpSurface(ParentOf(oControl));
  ReadBounds(oControl);
  surface.LineBy(static_cast<double>(std::int64_t{controlLeft} + offset),
                 static_cast<double>(std::int64_t{controlTop} + offset), controlWidth, controlHeight, shadowColour,
                 LineStyle::FilledBox);
  RestoreSurface();
}

// Level 0 paints the outermost pixels in the button face; levels 1 to Depth
// a raised edge inside it and a sunken one Width pixels further in.
void C3D::State::FormBorder(const automation::ObjectRef& oForm) {
  Painting painting(*this);
  SetUpSurface(oForm);
  const std::int64_t sl = automation::ToLong(surface.ScaleLeft());
  const std::int64_t st = automation::ToLong(surface.ScaleTop());
  const std::int64_t sw = automation::ToLong(surface.ScaleWidth());
  const std::int64_t sh = automation::ToLong(surface.ScaleHeight());
  for (std::int64_t i = 0; i <= depth; ++i) {
    const std::int64_t w = sw - 1 - 2 * i, h = sh - 1 - 2 * i;
    if (i == 0) {
      Ring(sl, st, w, h, kButtonFace, kButtonFace);
    } else {
      const std::int64_t t = 2 * std::int64_t{width} + 1 + 2 * i;
      Ring(sl + i, st + i, w, h, bottomRight, topLeft);
      Ring(sl + width + i, st + width + i, sw - t, sh - t, topLeft, bottomRight);
    }
  }
  RestoreSurface();
}

// The end points are read after the surface counts in pixels, so a Line
// control on it answers in pixels.
void C3D::State::Line3D(const automation::ObjectRef& oControl) {
  Painting painting(*this);
  SetUpSurface(ParentOf(oControl));
  automation::Object& line = ControlObject(oControl);
  line.Let("BorderColor", static_cast<std::int32_t>(topLeft));
  const double x1 = line.Get("X1").ToDouble();
  const double y1 = line.Get("Y1").ToDouble();
  const double x2 = line.Get("X2").ToDouble();
  const double y2 = line.Get("Y2").ToDouble();
  surface.Line(x1 + 1, y1 + 1, x2 + 1, y2 + 1, bottomRight);
  RestoreSurface();
}

}  // namespace effects3d
