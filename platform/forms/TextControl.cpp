/*
 * Keeps a control's own font, copied from its form at construction, so later changes to the form's
 * font do not reach it. Each setter stores first and then calls FontChanged, which therefore sees
 * the new font.
 */
#include "platform/forms/TextControl.h"

#include "automation/AutomationError.h"
#include "platform/forms/Form.h"

namespace platform {

// A new control takes its form's font.
TextControl::TextControl(Form& form, Surface& holder, std::string name, int index)
    : VisualControl(form, holder, std::move(name), index), font_(form.GetFont()) {}

void TextControl::SetFont(const Font& font) {
  font_ = font;
  FontChanged();
}

void TextControl::FontName(std::string name) {
  font_.name = std::move(name);
  FontChanged();
}

void TextControl::FontSize(double points) {
  // Checked before storing, so a refused size, NaN included, leaves the font unchanged and
  // FontChanged uncalled.
  if (!(points > 0 && points <= 2160)) {
    automation::RuntimeError::Raise(automation::RuntimeError::kInvalidPropertyValue, "FontSize");
  }
  font_.size = points;
  FontChanged();
}

void TextControl::FontBold(bool on) {
  font_.bold = on;
  FontChanged();
}

void TextControl::FontItalic(bool on) {
  font_.italic = on;
  FontChanged();
}

void TextControl::FontUnderline(bool on) {
  font_.underline = on;
  FontChanged();
}

void TextControl::FontStrikethru(bool on) {
  font_.strikethru = on;
  FontChanged();
}

}  // namespace platform
