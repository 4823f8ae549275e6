#pragma once
#include <string>

#include "platform/forms/App.h"
#include "platform/forms/Services.h"

namespace platform {

// A modal message box through the installed service; returns the button pressed.
inline int MsgBox(const std::string& prompt, int flags = MsgBoxFlags::kOkOnly,
                  const std::string& title = App::ProductName()) {
  return Services::MessageBoxes().Show(prompt, flags, title);
}

}  // namespace platform
