#pragma once
// A control that shows text in its own font: labels and buttons.
#include <string>

#include "platform/forms/Control.h"
#include "platform/raster/Font.h"

namespace platform {

class TextControl : public VisualControl {
 public:
  TextControl(Form& form, Surface& holder, std::string name, int index);

  const Font& GetFont() const { return font_; }
  void SetFont(const Font& font);
  const std::string& FontName() const { return font_.name; }
  void FontName(std::string name);
  double FontSize() const { return font_.size; }
  void FontSize(double points);  // above 0 and at most 2160, else 380
  bool FontBold() const { return font_.bold; }
  void FontBold(bool on);
  bool FontItalic() const { return font_.italic; }
  void FontItalic(bool on);
  bool FontUnderline() const { return font_.underline; }
  void FontUnderline(bool on);
  bool FontStrikethru() const { return font_.strikethru; }
  void FontStrikethru(bool on);

 protected:
  // After any font member changed.
  virtual void FontChanged() { Refresh(); }

 private:
  Font font_;
};

}  // namespace platform
