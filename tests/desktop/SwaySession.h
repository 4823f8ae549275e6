#pragma once
// A private sway on its headless back end, drawing with the CPU, without
// input devices or XWayland, one output (HEADLESS-1, more on request), in a runtime folder of its own (mode 0700). sway
// refuses to run as root: as root it runs in a user namespace as user 1000.
// Its pointer is the tests' own (tarnwick-test-pointer). Ended with the object.
#include <optional>
#include <string>
#include <vector>

#include "platform/raster/Image.h"
#include "tests/desktop/CompositorSession.h"
#include "tests/desktop/Processes.h"

namespace desktop_test {

class SwaySession : public CompositorSession {
 public:
  // `scale`: device pixels per pixel of the output's layout.
  explicit SwaySession(int scale = 1);

  // A native Wayland program on the compositor, without decorations of Qt's
  // own, a session bus or the user's settings.
  Environment ProgramEnvironment(const std::string& configHome) const;
  // Runs swaymsg with these arguments.
  Result Message(const std::vector<std::string>& arguments) const;

  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // The client area of the window with this app id, in the layout's pixels.
  std::optional<Rect> Window(const std::string& appId) const;
  // Runs the tests' pointer through these steps (see tarnwick-test-pointer),
  // at scale 1.
  Result Pointer(const std::string& program, std::vector<std::string> steps) const;
  // The layout, or the output named, as it is shown now (grim); an empty
  // image when none could be taken.
  platform::Image Screenshot(const std::string& output = "") const;

 private:
  Environment Client() const;
};

}  // namespace desktop_test
