#pragma once
// The surfaces being recorded, each by the path of its object, on one clock.
// A recording takes what its surface shows after every call and timer tick,
// so a frame lasts until the next change could come; a surface that goes or
// changes size ends its recording with what it showed.
#include <QElapsedTimer>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/raster/Image.h"

namespace platform {
class AnimatedPictureWriter;
}

namespace bus {

class SurfaceRecordings {
 public:
  // What the surface at a path shows now; nothing once it has gone.
  using Shown = std::function<std::optional<platform::Image>(const std::string& path)>;
  explicit SurfaceRecordings(Shown shown);
  ~SurfaceRecordings();

  // Starts recording the surface at `path` into `file` with its first frame.
  // The frames it keeps count against the pixel budget (7 past it).
  void Start(const std::string& path, const std::string& file);
  // Ends the recording with what the surface shows now; the file is in place.
  void Stop(const std::string& path);
  // Ends the recording of `path`, if any; a failure is only reported.
  void Finish(const std::string& path);
  // A frame for each recording; one that fails (out of memory, say) ends
  // with a line on stderr and takes no other with it.
  void RecordFrames();

 private:
  struct Recording;
  Shown shown_;
  std::map<std::string, std::unique_ptr<Recording>> recordings_;
  QElapsedTimer clock_;
};

}  // namespace bus
