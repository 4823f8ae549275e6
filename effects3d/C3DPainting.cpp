// The painting frame every painter runs: borrow the surface, read the
// control's bounds, apply the object's font, then put the surface back.
#include "automation/AutomationError.h"
#include "automation/Rounding.h"
#include "effects3d/C3DState.h"
#include "platform/forms/Control.h"

namespace effects3d {

automation::Object& ControlObject(const automation::ObjectRef& oControl) {
  if (!oControl) automation::RuntimeError::Raise(automation::RuntimeError::kObjectNotSet);
  return *oControl;
}

void PaintedInPlace(automation::Object& control) {
  if (auto* visual = dynamic_cast<platform::VisualControl*>(&control)) visual->PaintedInPlace();
}

automation::ObjectRef ParentOf(const automation::ObjectRef& oControl) {
  return ControlObject(oControl).Get("Parent").ToObject();
}

// Text compares as the number it reads as, so "1" is 1 and text that is no
// number is a type mismatch; Empty is 0 and Null equals nothing.
bool GivenAsOne(const automation::Variant& value) {
  if (value.Type() == automation::VariantType::String) return value.ToDouble() == 1.0;
  return value.IsNumeric() && value.ToDouble() == 1.0;
}

// The surface's saved state is read, and its painting state set, member by
// member in a fixed order, so that an object lacking one stops at that member.
void C3D::State::SetUpSurface(const automation::ObjectRef& oParent) {
  const automation::ObjectRef held = container.Get();
  surface = BorrowedSurface(held ? held : oParent);
  savedScaleMode = surface.ScaleMode();
  savedDrawMode = surface.DrawMode();
  savedDrawWidth = surface.DrawWidth();
  savedForeColour = surface.ForeColor();
  savedFontTransparent = surface.FontTransparent();
  surface.ScaleMode(3);
  surface.DrawMode(13);
  surface.DrawWidth(1);
  // AutoRedraw is not saved: every effect must land in the persistent image.
  surface.AutoRedraw(true);
  surface.FontTransparent(true);
}

// The control answers in its holder's scale, which SetUpSurface has just
// switched to pixels.
void C3D::State::ReadBounds(const automation::ObjectRef& oControl) {
  automation::Object& control = ControlObject(oControl);
  controlTop = control.Get("Top").ToLong();
  controlLeft = control.Get("Left").ToLong();
  controlWidth = control.Get("Width").ToLong();
  controlHeight = control.Get("Height").ToLong();
}

void C3D::State::ApplyFont() {
  if (fontName.empty()) fontName = surface.FontName();
  if (fontSize == 0) fontSize = automation::ToInteger(surface.FontSize());
  savedFontName = surface.FontName();
  savedFontSize = automation::ToInteger(surface.FontSize());
  savedFontBold = surface.FontBold();
  savedFontUnderline = surface.FontUnderline();
  savedFontItalic = surface.FontItalic();
  savedFontStrikethru = surface.FontStrikethru();
  savedForeColour = surface.ForeColor();
  surface.FontName(fontName);
  surface.FontSize(fontSize);
  surface.FontBold(fontBold);
  surface.FontUnderline(fontUnderline);
  surface.FontItalic(fontItalic);
  surface.FontStrikethru(fontStrikethru);
  surface.ForeColor(foreColour);
}

void C3D::State::RestoreFont() {
  surface.FontName(savedFontName);
  surface.FontSize(savedFontSize);
  surface.FontBold(savedFontBold);
  surface.FontUnderline(savedFontUnderline);
  surface.FontItalic(savedFontItalic);
  surface.FontStrikethru(savedFontStrikethru);
  surface.ForeColor(savedForeColour);
}

void C3D::State::RestoreSurface() {
  surface.ScaleMode(savedScaleMode);
  surface.DrawMode(savedDrawMode);
  surface.DrawWidth(savedDrawWidth);
  surface.ForeColor(savedForeColour);
  surface.FontTransparent(savedFontTransparent);
}

}  // namespace effects3d
