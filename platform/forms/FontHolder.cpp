/*
 * Each setter writes into the one Font and then calls the virtual FontChanged, even when the value
 * is the same as before.
 */
#include "platform/forms/FontHolder.h"

#include "automation/AutomationError.h"

namespace platform {

void FontHolder::SetFont(const Font& font) {
  font_ = font;
  FontChanged();
}

void FontHolder::FontName(std::string name) {
  font_.name = std::move(name);
  FontChanged();
}

void FontHolder::FontSize(double points) {
  // Written as a negation so that NaN is refused too. The test precedes the assignment, so a
  // refused size leaves the font unchanged.
  if (sizeRule_ == SizeRule::Checked && !(points > 0 && points <= 2160)) {
    automation::RuntimeError::Raise(automation::RuntimeError::kInvalidPropertyValue, "FontSize");
  }
  font_.size = points;
  FontChanged();
}

void FontHolder::FontBold(bool on) {
  font_.bold = on;
  FontChanged();
}

void FontHolder::FontItalic(bool on) {
  font_.italic = on;
  FontChanged();
}

void FontHolder::FontUnderline(bool on) {
  font_.underline = on;
  FontChanged();
}

void FontHolder::FontStrikethru(bool on) {
  font_.strikethru = on;
  FontChanged();
}

}  // namespace platform
