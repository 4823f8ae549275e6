#pragma once
// The font members of everything that publishes them (surfaces, labels,
// buttons, the common dialog): one Font and the accessors over it.
#include <string>
#include <utility>

#include "platform/raster/Font.h"

namespace platform {

class FontHolder {
 public:
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& font);
  const std::string& FontName() const { return font_.name; }
  void FontName(std::string name);
  double FontSize() const { return font_.size; }
  // Above 0 and at most 2160, else 380 (the common dialog takes any size).
  void FontSize(double points);
  bool FontBold() const { return font_.bold; }
  void FontBold(bool on);
  bool FontItalic() const { return font_.italic; }
  void FontItalic(bool on);
  bool FontUnderline() const { return font_.underline; }
  void FontUnderline(bool on);
  bool FontStrikethru() const { return font_.strikethru; }
  void FontStrikethru(bool on);

 protected:
  // The common dialog holds what the user chose, so it takes any size.
  enum class SizeRule { Checked, Any };
  explicit FontHolder(Font font = {}, SizeRule rule = SizeRule::Checked) : font_(std::move(font)), sizeRule_(rule) {}
  FontHolder(const FontHolder&) = default;
  FontHolder& operator=(const FontHolder&) = default;
  ~FontHolder() = default;

  // After any font member changed (a label redraws and may resize).
  virtual void FontChanged() {}

 private:
  Font font_;
  SizeRule sizeRule_;
};

}  // namespace platform
