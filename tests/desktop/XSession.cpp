/*
 * Starts Xvfb and, if asked, openbox, making up to three attempts before giving up. Each attempt
 * reads the display number from a pipe, and that number then goes into the environment of openbox,
 * the tools and the tested programs. After a failed attempt both children are stopped and display_
 * is emptied, while why_ keeps the last reason.
 */
#include "tests/desktop/XSession.h"

#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace desktop_test {

using namespace std::chrono_literals;

XSession::XSession(bool withWindowManager) {
  char pattern[] = "/tmp/tarnwick-xsession-XXXXXX";
  // mkdtemp fills in the X's in place, so the pattern has to be a writable array.
  if (mkdtemp(pattern) == nullptr) {
    why_ = "no temporary folder";
    return;
  }
  folder_ = pattern;
  // A server that another test's ending server was leaving at the same
  // display number can lose its socket to that one's clean-up, so that no
  // client reaches it: such a start is given up and made again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    why_.clear();
    if (Start(withWindowManager)) return;
    // The window manager is a client of the server, so it is stopped first.
    for (Child* child : {&windowManager_, &server_}) Stop(*child, 5s);
    display_.clear();
  }
}

bool XSession::Start(bool withWindowManager) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    why_ = "no pipe";
    return false;
  }
  // Xvfb writes the number of the display it found free to the pipe.
  server_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp"},
                  {}, folder_ + "/xvfb.log");
  // With this end closed here, an Xvfb that exits early gives end of file, and the loop stops at
  // once instead of waiting out the 30 seconds.
  close(pipeFds[1]);
  std::string number;
  pollfd reader{pipeFds[0], POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
    // The short wait lets the loop look at its deadline again even when nothing arrives.
    if (poll(&reader, 1, 200) <= 0) continue;
    char bytes[16];
    const ssize_t got = read(pipeFds[0], bytes, sizeof bytes);
    if (got <= 0) break;
    number.append(bytes, static_cast<size_t>(got));
  }
  close(pipeFds[0]);
  if (number.find('\n') == std::string::npos) {
    why_ = "Xvfb did not start: " + ReadFile(folder_ + "/xvfb.log");
    return false;
  }
  // The newline marks the number as complete: "99\n" becomes ":99".
  display_ = ":" + number.substr(0, number.find('\n'));
  if (!withWindowManager) return true;
  windowManager_ = Spawn({"openbox"}, {{"DISPLAY", display_}, {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"}},
                         folder_ + "/openbox.log");
  // wmctrl -m succeeds only once a window manager answers on this display.
  if (Eventually([&] { return Tool({"wmctrl", "-m"}).status == 0; }, 15s)) return true;
  why_ = "openbox did not start: " + ReadFile(folder_ + "/openbox.log");
  return false;
}

XSession::~XSession() {
  for (Child* child : {&windowManager_, &server_}) Stop(*child, 5s);
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

void XSession::EndServer() {
  // Openbox and the folder stay until the destructor.
  Stop(server_, 5s);
}

Environment XSession::ProgramEnvironment(const std::string& configHome) const {
  return {{"DISPLAY", display_},
          {"QT_QPA_PLATFORM", ""},
          {"WAYLAND_DISPLAY", ""},
          {"XDG_SESSION_TYPE", ""},
          {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
          {"XDG_CONFIG_HOME", configHome}};
}

Result XSession::Tool(const std::vector<std::string>& argv) const { return RunToEnd(argv, {{"DISPLAY", display_}}); }

}  // namespace desktop_test
