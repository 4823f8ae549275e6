#include "platform/forms/CommandButton.h"

#include "automation/AutomationError.h"
#include "platform/forms/FontMembers.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowHandle.h"

namespace platform {

using automation::Variant;
using automation::VariantType;

CommandButton::CommandButton(Form& form, Surface& holder, std::string name, int index)
    : VisualControl(form, holder, std::move(name), index), hwnd_(NewWindowHandle()), font_(form.GetFont()) {}

void CommandButton::Caption(std::string text) {
  caption_ = std::move(text);
  Refresh();
}

void CommandButton::Enabled(bool on) {
  enabled_ = on;
  Refresh();
}

void CommandButton::SetFont(const Font& font) {
  font_ = font;
  Refresh();
}
void CommandButton::FontName(std::string name) {
  font_.name = std::move(name);
  Refresh();
}
void CommandButton::FontSize(double points) {
  if (!(points > 0 && points <= 2160)) {
    automation::RuntimeError::Raise(automation::RuntimeError::kInvalidPropertyValue, "FontSize");
  }
  font_.size = points;
  Refresh();
}
void CommandButton::FontBold(bool on) {
  font_.bold = on;
  Refresh();
}
void CommandButton::FontItalic(bool on) {
  font_.italic = on;
  Refresh();
}
void CommandButton::FontUnderline(bool on) {
  font_.underline = on;
  Refresh();
}
void CommandButton::FontStrikethru(bool on) {
  font_.strikethru = on;
  Refresh();
}

void CommandButton::Pressed(bool on) {
  if (pressed_ == on) return;
  pressed_ = on;
  Refresh();
}

void CommandButton::Click() {
  if (enabled_ && onClick) onClick();
}

const automation::InterfaceInfo& CommandButton::Interface() const {
  static const automation::InterfaceInfo info = [] {
    automation::InterfaceBuilder<CommandButton> b;
    b.Names("CommandButton", "CommandButton");
    AddVisualMembers(b);
    b.Property("Caption", VariantType::String, [](CommandButton& c) { return Variant(c.Caption()); },
               [](CommandButton& c, const Variant& v) { c.Caption(v.ToString()); })
        .Property("Enabled", VariantType::Boolean, [](CommandButton& c) { return Variant(c.Enabled()); },
                  [](CommandButton& c, const Variant& v) { c.Enabled(v.ToBool()); })
        .Get("hWnd", VariantType::Long, [](CommandButton& c) { return Variant(static_cast<std::int32_t>(c.hWnd())); })
        .Method("Refresh", {}, [](CommandButton& c, std::span<Variant>) { c.Refresh(); return Variant(); });
    AddFontMembers(b);
    return b.Build();
  }();
  return info;
}

}  // namespace platform
