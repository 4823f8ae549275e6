#pragma once
// What the animated picture writer hands a format: whole pictures, each with
// its start (from the first frame) and how long it is shown, in order.
#include <cstdint>

namespace platform {

class Image;

class FrameEncoder {
 public:
  virtual ~FrameEncoder() = default;
  // `last` is true for the final picture, the one Close follows.
  virtual void Write(const Image& canvas, std::int64_t startMs, std::int64_t durationMs, bool last) = 0;
  // Completes the file and closes it; `endMs` is when the last frame ends.
  virtual void Close(std::int64_t endMs) = 0;
};

}  // namespace platform
