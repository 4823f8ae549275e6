/*
 * Keeps a push button's caption, enabled and pressed state, and repaints when they are set. Clicks
 * go to the onClick handler, and the automation interface at the end offers callers the same
 * caption and enabled accessors the C++ code uses.
 */
#include "platform/forms/CommandButton.h"

#include "automation/AutomationError.h"
#include "platform/forms/FontMembers.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowHandle.h"

namespace platform {

using automation::Variant;
using automation::VariantType;

CommandButton::CommandButton(Form& form, Surface& holder, std::string name, int index)
    : TextControl(form, holder, std::move(name), index), hwnd_(NewWindowHandle()) {}

void CommandButton::Caption(std::string text) {
  // Compared before the move overwrites the old caption. Setting the same text again still
  // repaints but sends no text change.
  const bool changed = text != caption_;
  caption_ = std::move(text);
  Refresh();
  if (changed) OwnTextChanged();
}

namespace {
bool LetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

// A caption "c" gives 'C' and "7" gives '7', while "OK", "+" and an empty caption give 0. The
// helpers test plain ASCII ranges, so the locale has no influence.
char CommandButton::AccessKey() const {
  return caption_.size() == 1 && LetterOrDigit(caption_[0]) ? Upper(caption_[0]) : 0;
}

void CommandButton::Enabled(bool on) {
  enabled_ = on;
  Refresh();
}

void CommandButton::Pressed(bool on) {
  // Repeated calls with the same state cost no repaint.
  if (pressed_ == on) return;
  pressed_ = on;
  Refresh();
}

void CommandButton::Click() {
  // A disabled button, or one with no handler, ignores the call silently.
  if (enabled_ && onClick) onClick();
}

const automation::InterfaceInfo& CommandButton::Interface() const {
  static const automation::InterfaceInfo info = [] {
    automation::InterfaceBuilder<CommandButton> b;
    b.Names("CommandButton", "CommandButton");
    AddVisualMembers(b);
    // Cancel and Pressed are left out here, so they can be reached from C++ only. hWnd is narrowed
    // to 32 bits to fit a Long.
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
