#pragma once
// The window's place, size and on-top state in the settings file
// "Tarnwick.ini", in the section named by the form's Tag.
namespace platform {
class Form;
}

namespace modSettings {

inline constexpr const char* kSettingsFile = "Tarnwick.ini";

// Reads Top, Left, Height, Width and OnTop (each defaulting to the current
// value), applies the on-top state, then moves the form and sets its Height,
// then its Width. A value that does not fit an Integer keeps the current one.
void LoadWindowSettings(platform::Form& oForm);

// Writes Top, Left, Height, Width and OnTop, in that order. A failed write is silent.
void SaveWindowSettings(platform::Form& oForm);

}  // namespace modSettings
