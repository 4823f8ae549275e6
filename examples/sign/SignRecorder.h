#pragma once
// Records a sign as an animated picture: it plays the sign's timers on a
// manual scheduler, one due moment at a time, and after every tick hands the
// writer what the picture box shows, so each frame lasts exactly until the
// next timer falls due. Frames are written as they come; nothing is held but
// the picture still being shown.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/picture/AnimatedPictureWriter.h"

namespace platform {
class ManualScheduler;
class Surface;
}  // namespace platform

class SignRecorder {
 public:
  // Starts the file with what `surface` shows now.
  // In the format the path's extension names, or in `format` when given.
  SignRecorder(const platform::Surface& surface, platform::ManualScheduler& scheduler, const std::string& path,
               std::optional<platform::AnimationFormat> format = std::nullopt);

  // Moves time on to the next timer due, fires it (with any due at the same
  // moment) and takes the picture. False, with nothing done, when no timer runs.
  bool Step();
  // The last picture lasts until `endMs` on the scheduler's clock; the file is put in place.
  void Finish(std::int64_t endMs);

  std::int64_t Steps() const { return steps_; }

 private:
  const platform::Surface& surface_;
  platform::ManualScheduler& scheduler_;
  platform::AnimatedPictureWriter writer_;
  std::int64_t steps_ = 0;
};
