#pragma once
// What a private compositor's session holds whichever compositor it is: a
// folder of its own under /tmp (short, for the sockets' paths) with a
// runtime folder (mode 0700) in it, the compositor's process, and its end.
// The compositor is ended and the folder removed with the object.
#include <string>

#include "platform/raster/Image.h"
#include "tests/desktop/Processes.h"

namespace desktop_test {

class CompositorSession {
 public:
  CompositorSession(const CompositorSession&) = delete;
  CompositorSession& operator=(const CompositorSession&) = delete;

  // The output's size in device pixels.
  static constexpr int kWidth = 1280, kHeight = 1024;
  // The background's colour in a screenshot (0x00BBGGRR).
  static constexpr platform::Colour kBackground = 0x00604020;

  // Empty while the compositor runs; otherwise why it does not.
  const std::string& why() const { return why_; }
  const std::string& socket() const { return socket_; }
  // Ends the compositor, as the end of a session does.
  void End();

 protected:
  // The folder is /tmp/tarnwick-`name`-XXXXXX; when none can be made, folder_
  // stays empty and why() says so.
  explicit CompositorSession(const std::string& name);
  ~CompositorSession();

  std::string folder_;
  std::string runtime_;
  std::string socket_;
  std::string why_;
  Child compositor_;
};

}  // namespace desktop_test
