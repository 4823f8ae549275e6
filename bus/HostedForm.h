#pragma once
// A form that a remote client creates and fills with controls: a real window
// when shown. It carries the public routine DorvelElectronicDisplay_Finished,
// so a display whose picture box sits on it delivers its finished notice, and
// it hides, rather than closes, when the window manager asks it to close.
#include <functional>
#include <memory>
#include <string>

#include "automation/Object.h"
#include "platform/forms/Form.h"

namespace bus {

class HostedForm : public platform::Form {
 public:
  HostedForm();

  // Receives the display of each finished notice.
  std::function<void(const automation::ObjectRef& display)> onFinished;

  // Adds a control by kind ("PictureBox", "Label", "CommandButton", "Line",
  // case-insensitive); nullptr for an unknown kind.
  std::shared_ptr<platform::Control> AddControl(const std::string& kind, const std::string& name);
};

}  // namespace bus
