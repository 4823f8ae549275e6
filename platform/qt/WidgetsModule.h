#pragma once
// The Qt Widgets part (WidgetsPart.h) as a module of its own, for a program
// that shows its dialogs only in one mode and should not map Qt Widgets in
// the others. No Qt in this header, so a program's main can call it.
#include <string>

namespace platform {

// Before the application object exists: loads the module at `file`, a path
// relative to the directory of the program's own file (where the install
// puts it beside the program), and registers its part. False, with what
// went wrong in `problem`, when it cannot be loaded.
bool LoadWidgetsModule(const std::string& file, std::string& problem);

}  // namespace platform
