#pragma once
// The recorders a fuzz run installs for its whole length: time only moves when
// the run ticks, message boxes and errors are noted, dialogs answer from the
// input.
#include "platform/forms/Recorders.h"
#include "platform/forms/Services.h"

namespace fuzz {

struct RecordedServices {
  platform::ManualScheduler scheduler;
  platform::ServiceScope<platform::Scheduler> useScheduler{&scheduler};
  platform::RecordingMessageBox boxes;
  platform::ServiceScope<platform::MessageBoxService> useBoxes{&boxes};
  platform::ScriptedDialogs dialogs;
  platform::ServiceScope<platform::DialogService> useDialogs{&dialogs};
  platform::RecordingErrorReporter errors;
  platform::ServiceScope<platform::ErrorReporter> useErrors{&errors};
};

}  // namespace fuzz
