/*
 * Turns a key into a focus move or a button press, working only with buttons that the form says
 * can take the focus. Tab keys end in MoveFocus; the others look for a button to press, and the
 * key counts as unused when there is none.
 */
#include "platform/forms/Keys.h"

#include <vector>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"

namespace platform {

namespace {

// In the order the buttons were added: the form's tab order.
std::vector<CommandButton*> FocusableButtons(const Form& form) {
  std::vector<CommandButton*> buttons;
  for (const auto& each : form.AllControls()) {
    auto* button = dynamic_cast<CommandButton*>(each.get());
    if (button && form.CanTakeFocus(*button)) buttons.push_back(button);
  }
  return buttons;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool MoveFocus(Form& form, bool forward) {
  const std::vector<CommandButton*> buttons = FocusableButtons(form);
  if (buttons.empty()) return false;
  const auto count = static_cast<int>(buttons.size());
  int at = 0;
  while (at < count && buttons[static_cast<std::size_t>(at)] != form.FocusedButton()) ++at;
  // Wraps at both ends. With three buttons, forward from 2 gives 3 % 3 = 0, and back from 0 gives
  // (0 + 2) % 3 = 2; adding count - 1 avoids a negative remainder.
  at = (at + (forward ? 1 : count - 1)) % count;
  form.FocusButton(buttons[static_cast<std::size_t>(at)]);
  return true;
}

}  // namespace

bool PressKey(Form& form, Key key, char character) {
  CommandButton* pressed = nullptr;
  switch (key) {
    case Key::Tab:
    case Key::Backtab:
      form.ShowFocusCues();
      return MoveFocus(form, key == Key::Tab);
    case Key::Space:
    case Key::Return:
      pressed = form.FocusedButton();
      break;
    case Key::Escape:
      for (CommandButton* button : FocusableButtons(form)) {
        if (button->Cancel()) {
          pressed = button;
          break;
        }
      }
      break;
    case Key::Character:
      for (CommandButton* button : FocusableButtons(form)) {
        if (character != 0 && button->AccessKey() == Upper(character)) {
          pressed = button;
          break;
        }
      }
      if (pressed) form.FocusButton(pressed);
      break;
  }
  if (!pressed) return false;
  form.ShowFocusCues();
  // Click comes last because its handler may unload the form.
  pressed->Click();
  return true;
}

}  // namespace platform
