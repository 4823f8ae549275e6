/*
 * Sets up a form for remote use and creates its controls by kind name. The constructor connects
 * the form's finished routine to the onFinished callback and its close request to hiding.
 */
#include "bus/HostedForm.h"

#include "bus/BusNames.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Label.h"
#include "platform/forms/LineControl.h"
#include "platform/forms/PictureBox.h"

namespace bus {

using automation::Variant;

HostedForm::HostedForm() : Form("frmHosted") {
  Caption("Tarnwick");
  BorderStyle(platform::FormBorder::kFixedSingle);
  MaxButton(false);
  Move(1440, 1440, 4800, 3600);
  RegisterRoutine(kFinishedSignal, [this](std::span<Variant> arguments) {
    // The callback is read at call time, so it may be set after construction. It receives nullptr
    // when the first argument is missing or no object.
    if (onFinished) onFinished(!arguments.empty() && arguments[0].IsObject() ? arguments[0].ToObject() : nullptr);
    return Variant();
  });
  onCloseRequest = [this] { Hide(); };
}

std::shared_ptr<platform::Control> HostedForm::AddControl(const std::string& kind, const std::string& name) {
  std::shared_ptr<platform::Control> control;
  if (automation::NamesEqual(kind, "PictureBox")) {
    control = Add<platform::PictureBox>(name);
  } else if (automation::NamesEqual(kind, "Label")) {
    control = Add<platform::Label>(name);
  } else if (automation::NamesEqual(kind, "CommandButton")) {
    control = Add<platform::CommandButton>(name);
  } else if (automation::NamesEqual(kind, "Line")) {
    control = Add<platform::LineControl>(name);
  }
  // For an unknown kind the pointer is null and the cast yields null, so no control is moved.
  if (auto* visual = dynamic_cast<platform::VisualControl*>(control.get())) visual->Move(120, 120, 1695, 495);
  Invalidate();
  return control;
}

}  // namespace bus
