/*
 * Turns a surface driven by timers into timed frames. The constructor writes the opening picture,
 * each step adds one more stamped with the scheduler's clock, and the closing call passes on the
 * end time.
 */
#include "examples/sign/SignRecorder.h"

#include "platform/forms/Recorders.h"
#include "platform/forms/Surface.h"
#include "platform/raster/Image.h"

namespace {

// A function, so that the choice between the writer's two constructors can be made inside the
// member initialiser list.
platform::AnimatedPictureWriter MakeWriter(const std::string& path, std::optional<platform::AnimationFormat> format,
                                           const platform::Image& picture) {
  if (format) return platform::AnimatedPictureWriter(path, *format, picture.Width(), picture.Height());
  return platform::AnimatedPictureWriter(path, picture.Width(), picture.Height());
}

}  // namespace

SignRecorder::SignRecorder(const platform::Surface& surface, platform::ManualScheduler& scheduler,
                           const std::string& path, std::optional<platform::AnimationFormat> format)
    : surface_(surface), scheduler_(scheduler), writer_(MakeWriter(path, format, surface.PersistentImage())) {
  writer_.AddFrame(surface_.PersistentImage(), scheduler_.Now());
}

bool SignRecorder::Step() {
  const std::optional<std::int64_t> due = scheduler_.NextDue();
  if (!due) return false;
  // Advance takes a span, not a moment: with the clock at 30 and a timer due at 60 it gets 30.
  scheduler_.Advance(*due - scheduler_.Now());
  writer_.AddFrame(surface_.PersistentImage(), scheduler_.Now());
  // Counts timer steps; the opening frame is not among them.
  ++steps_;
  return true;
}

void SignRecorder::Finish(std::int64_t endMs) { writer_.Finish(endMs); }
