/*
 * Runs a timer's tick with its form's display, or null, as current object, puts back the former
 * one and then updates recordings.
 */
#include "bus/BusScheduler.h"

#include "bus/BusServer.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"

namespace bus {

void BusScheduler::Fire(platform::Timer& timer) {
  const automation::Object* display = timer.Attached() ? server_.DisplayOfForm(&timer.ParentForm()) : nullptr;
  const automation::Object* previous = server_.SwapCurrent(display);
  timer.Fire();
  server_.SwapCurrent(previous);
  server_.RecordFrames();
}

}  // namespace bus
