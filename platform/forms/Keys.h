#pragma once
// The keyboard on a form: Tab and Shift+Tab move the focus between its
// buttons, Space and Return press the focused one, Escape presses its cancel
// button, and a button's letter, alone or with Alt, moves the focus to it
// and presses it.
namespace platform {

class Form;

enum class Key { Tab, Backtab, Space, Return, Escape, Character };

// Returns whether the key did something. `character` is the key's letter or
// digit (any case) for Key::Character. A press runs the button's Click,
// which may unload the form.
bool PressKey(Form& form, Key key, char character = 0);

}  // namespace platform
