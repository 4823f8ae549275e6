#pragma once
// A private weston on its headless back end, drawing with the CPU so that
// screenshots have pixels: its own XDG_RUNTIME_DIR (mode 0700) and socket
// and, when asked, its own XWayland on a display number it finds free, so
// tests can run side by side. A plain background and no panel: the
// monitor's window is all the screen shows. Ended with the object.
#include <string>

#include "platform/raster/Image.h"
#include "tests/desktop/CompositorSession.h"
#include "tests/desktop/Processes.h"
#include "tests/desktop/ScreenBoxes.h"

namespace desktop_test {

class WestonSession : public CompositorSession {
 public:
  explicit WestonSession(bool withXWayland);

  // XWayland's display (":N"), with XWayland.
  const std::string& x11Display() const { return x11Display_; }
  // A program on the compositor: natively, or, with both displays set and
  // Qt's platform left to choose, as the program chooses. No decorations of
  // Qt's own, so the surface is the window's client area; no session bus, no
  // settings of the user's.
  Environment ProgramEnvironment(const std::string& configHome, bool withX11) const;
  // The output as it is shown now; an empty image when none could be taken.
  platform::Image Screenshot() const;

 private:
  std::string x11Display_;
};

}  // namespace desktop_test
