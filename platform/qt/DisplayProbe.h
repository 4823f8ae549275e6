#pragma once
// Whether the desktop can be reached, asked before Qt starts: Qt aborts the
// process when it cannot open its platform. No Qt in this header.
#include <optional>
#include <string>

namespace platform {

// Nothing when a display can be used; otherwise the line that says why not
// ("cannot open display :99"). When only one of X11 and Wayland answers and
// the user has not chosen a Qt platform, that one is chosen for Qt.
std::optional<std::string> DisplayProblem();

}  // namespace platform
