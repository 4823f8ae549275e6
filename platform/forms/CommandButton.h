#pragma once
// A push button; clicking it (or calling Click) runs its Click event.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/Control.h"
#include "platform/raster/Font.h"

namespace platform {

class CommandButton : public VisualControl {
 public:
  CommandButton(Form& form, Surface& holder, std::string name, int index);

  const automation::InterfaceInfo& Interface() const override;
  std::int64_t hWnd() const { return hwnd_; }

  const std::string& Caption() const { return caption_; }
  void Caption(std::string text);
  bool Enabled() const { return enabled_; }
  void Enabled(bool on);
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& font);
  const std::string& FontName() const { return font_.name; }
  void FontName(std::string name);
  double FontSize() const { return font_.size; }
  void FontSize(double points);
  bool FontBold() const { return font_.bold; }
  void FontBold(bool on);
  bool FontItalic() const { return font_.italic; }
  void FontItalic(bool on);
  bool FontUnderline() const { return font_.underline; }
  void FontUnderline(bool on);
  bool FontStrikethru() const { return font_.strikethru; }
  void FontStrikethru(bool on);

  // Drawn pushed in while the mouse holds it down.
  bool Pressed() const { return pressed_; }
  void Pressed(bool on);

  // Runs the Click event (when enabled).
  void Click();
  std::function<void()> onClick;

 private:
  std::int64_t hwnd_;
  std::string caption_;
  bool enabled_ = true;
  bool pressed_ = false;
  Font font_;
};

}  // namespace platform
