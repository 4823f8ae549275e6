#pragma once
// Placing a window in or out of the always-on-top band.
#include <cstdint>

namespace platform {
class Form;
}

namespace modWindow {

// -1 on top, 0 not; any Integer can come from the settings file.
extern std::int16_t bOnTop;

// -1 joins the always-on-top band, 0 leaves it, any other value only raises
// the window among ordinary ones. The window keeps its place and size, is
// not activated, and is shown.
void SetWindowOnTop(platform::Form& oForm, std::int16_t bOnTop);

}  // namespace modWindow
