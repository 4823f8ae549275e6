#pragma once
// A push button; clicking it (or calling Click) runs its Click event.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/TextControl.h"

namespace platform {

class CommandButton : public TextControl {
 public:
  CommandButton(Form& form, Surface& holder, std::string name, int index);

  const automation::InterfaceInfo& Interface() const override;
  Look Drawn() const override { return Look::Button; }
  AccessibleRole Role() const override { return AccessibleRole::PushButton; }
  std::int64_t hWnd() const { return hwnd_; }

  const std::string& Caption() const { return caption_; }
  void Caption(std::string text);
  bool Enabled() const { return enabled_; }
  void Enabled(bool on);
  // Escape presses it (a dialog's cancel button).
  bool Cancel() const { return cancel_; }
  void Cancel(bool on) { cancel_ = on; }
  // Drawn pushed in while the mouse holds it down.
  bool Pressed() const { return pressed_; }
  void Pressed(bool on);

  // Runs the Click event (when enabled).
  void Click();
  std::function<void()> onClick;

  // The key that presses it: a caption of one letter or digit, in upper
  // case; 0 for any other caption.
  char AccessKey() const;

 protected:
  std::string OwnText() const override { return caption_; }

 private:
  std::int64_t hwnd_;
  std::string caption_;
  bool enabled_ = true;
  bool pressed_ = false;
  bool cancel_ = false;
};

}  // namespace platform
