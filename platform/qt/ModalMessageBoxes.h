#pragma once
// The program's message boxes: each one our own message-box form, shown as an
// application-modal window (the program's other windows take no input while
// it is open) over the window the user was in. Show returns once the box
// closes, with OK; the program's timers go on ticking meanwhile.
#include <string>

#include "platform/forms/Services.h"

namespace platform {

class ModalMessageBoxes : public MessageBoxService {
 public:
  int Show(const std::string& prompt, int flags, const std::string& title) override;
};

}  // namespace platform
