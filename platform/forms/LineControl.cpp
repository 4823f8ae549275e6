/*
 * Keeps a line's two ends in twips and shows them in the holder's scale, converting on each read
 * and each write. A setter checks its value if it has a rule, stores it, then calls Changed, which
 * asks the form for a repaint. The automation interface goes through the same getters and setters,
 * so a script meets the same checks as C++ code.
 */
#include "platform/forms/LineControl.h"

#include <cmath>

#include "automation/AutomationError.h"
#include "platform/forms/Form.h"

namespace platform {

using automation::Variant;
using automation::VariantType;

LineControl::LineControl(Form& form, Surface& holder, std::string name, int index)
    : Control(form, holder, std::move(name), index) {}

double LineControl::X1() const { return Holder().ToScale(x1_); }
double LineControl::Y1() const { return Holder().ToScale(y1_); }
double LineControl::X2() const { return Holder().ToScale(x2_); }
double LineControl::Y2() const { return Holder().ToScale(y2_); }
// The conversion may raise, and it runs before the assignment, so a refused value leaves the old
// end in place and asks for no repaint.
void LineControl::X1(double value) { x1_ = Twips(value, "X1"); Changed(); }
void LineControl::Y1(double value) { y1_ = Twips(value, "Y1"); Changed(); }
void LineControl::X2(double value) { x2_ = Twips(value, "X2"); Changed(); }
void LineControl::Y2(double value) { y2_ = Twips(value, "Y2"); Changed(); }

// An end that is not finite, in the holder's scale or once in twips, has no pixel.
double LineControl::Twips(double value, const char* member) const {
  const double twips = Holder().ToTwips(value);
  if (!std::isfinite(twips)) automation::RuntimeError::Raise(automation::RuntimeError::kInvalidPropertyValue, member);
  return twips;
}

void LineControl::BorderColor(Colour colour) {
  borderColour_ = colour;
  Changed();
}

void LineControl::BorderWidth(std::int16_t width) {
  // Tested before the store, so borderWidth_, which starts at 1, stays at 1 or more.
  if (width < 1) automation::RuntimeError::Raise(automation::RuntimeError::kInvalidPropertyValue, "BorderWidth");
  borderWidth_ = width;
  Changed();
}

void LineControl::Visible(bool on) {
  visible_ = on;
  Changed();
}

void LineControl::Changed() {
  // Invalidates the form without a rectangle: the field already has its new value, so the area the
  // line used to cover is no longer known here. A line that is not attached just keeps the value.
  if (Attached()) ParentForm().Invalidate();
}

const automation::InterfaceInfo& LineControl::Interface() const {
  // Built on the first call and shared by all LineControl objects, so the handlers take the line
  // as a parameter and must not capture one.
  static const automation::InterfaceInfo info = [] {
    automation::InterfaceBuilder<LineControl> b;
    b.Names("Line", "Line");
    AddControlMembers(b);
    auto single = [](double value) { return Variant(static_cast<float>(value)); };
    // The ends go out as Single and may lose digits that the stored doubles keep. BorderColor goes
    // out as a signed Long: the initial 0x80000008 reads as -2147483640.
    b.Property("X1", VariantType::Single, [single](LineControl& l) { return single(l.X1()); },
               [](LineControl& l, const Variant& v) { l.X1(v.ToDouble()); })
        .Property("Y1", VariantType::Single, [single](LineControl& l) { return single(l.Y1()); },
                  [](LineControl& l, const Variant& v) { l.Y1(v.ToDouble()); })
        .Property("X2", VariantType::Single, [single](LineControl& l) { return single(l.X2()); },
                  [](LineControl& l, const Variant& v) { l.X2(v.ToDouble()); })
        .Property("Y2", VariantType::Single, [single](LineControl& l) { return single(l.Y2()); },
                  [](LineControl& l, const Variant& v) { l.Y2(v.ToDouble()); })
        .Property("BorderColor", VariantType::Long,
                  [](LineControl& l) { return Variant(static_cast<std::int32_t>(l.BorderColor())); },
                  [](LineControl& l, const Variant& v) { l.BorderColor(static_cast<Colour>(v.ToLong())); })
        .Property("BorderWidth", VariantType::Integer, [](LineControl& l) { return Variant(l.BorderWidth()); },
                  [](LineControl& l, const Variant& v) { l.BorderWidth(v.ToInteger()); })
        .Property("Visible", VariantType::Boolean, [](LineControl& l) { return Variant(l.Visible()); },
                  [](LineControl& l, const Variant& v) { l.Visible(v.ToBool()); });
    return b.Build();
  }();
  return info;
}

}  // namespace platform
