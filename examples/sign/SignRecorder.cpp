/*
 * Moves a manual scheduler from one due time to the next and stamps each picture of the surface
 * with that clock's time; the picture size is fixed from the surface at construction.
 */
#include "examples/sign/SignRecorder.h"

#include "platform/forms/Recorders.h"
#include "platform/forms/Surface.h"
#include "platform/raster/Image.h"

SignRecorder::SignRecorder(const platform::Surface& surface, platform::ManualScheduler& scheduler,
                           const std::string& path)
    : surface_(surface),
      scheduler_(scheduler),
      writer_(path, surface.PersistentImage().Width(), surface.PersistentImage().Height()) {
  writer_.AddFrame(surface_.PersistentImage(), scheduler_.Now());
}

bool SignRecorder::Step() {
  const std::optional<std::int64_t> due = scheduler_.NextDue();
  if (!due) return false;
  // Advance takes a distance: due 130 at time 100 gives 30.
  scheduler_.Advance(*due - scheduler_.Now());
  writer_.AddFrame(surface_.PersistentImage(), scheduler_.Now());
  ++steps_;
  return true;
}

void SignRecorder::Finish(std::int64_t endMs) { writer_.Finish(endMs); }
