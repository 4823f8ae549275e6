#pragma once
// A private X server (Xvfb on a display it chooses itself) with, when asked
// and installed, openbox managing its windows. Ended with the object.
#include <string>

#include "tests/desktop/Processes.h"

namespace desktop_test {

class XSession {
 public:
  explicit XSession(bool withWindowManager);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Empty when the server did not start; why() says what went wrong.
  const std::string& display() const { return display_; }
  const std::string& why() const { return why_; }
  // The environment a program on this display runs with: Qt's platform left
  // to choose, no session bus, no settings of the user's.
  Environment ProgramEnvironment(const std::string& configHome) const;
  // Runs an X tool (xdotool, wmctrl, xprop) on this display.
  Result Tool(const std::vector<std::string>& argv) const;
  // Ends the X server under its clients, as the end of a session does.
  void EndServer();

 private:
  // One start of the server and, when asked, the window manager.
  bool Start(bool withWindowManager);

  std::string display_;
  std::string why_;
  std::string folder_;
  Child server_;
  Child windowManager_;
};

}  // namespace desktop_test
