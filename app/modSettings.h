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
// then its Width. The four measures are read as Longs; a size below the
// window's frame or above 32767 twips keeps the current size, and an OnTop
// that does not fit an Integer keeps the current flag. A place that would
// put the window wholly outside every screen's available area is moved, at
// the same size, to the nearest place on the primary screen.
void LoadWindowSettings(platform::Form& oForm);

// Where a save that cannot be done is reported: with no display left, no
// message box can be shown.
enum class FailureReport { kMessageBoxToo, kStandardErrorOnly };

// Writes Top, Left, Height, Width and OnTop, in that order, in one
// replacement of the file: it holds either all the new values or the old
// file. Top and Left are written only when the form knows where its window
// is (PlaceKnown); otherwise the file keeps the place it had. A save that
// cannot be done is reported on standard error, naming the file and the
// reason, and in a message box (the exclamation icon) unless told otherwise;
// the result then is false.
bool SaveWindowSettings(platform::Form& oForm, FailureReport report = FailureReport::kMessageBoxToo);

}  // namespace modSettings
