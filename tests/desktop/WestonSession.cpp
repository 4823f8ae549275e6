/*
 * Runs a headless weston for one test and waits up to 30 seconds until clients can reach it. The
 * constructor writes the settings, spawns the compositor and polls for its socket and, with
 * XWayland, for the display number in its log. ProgramEnvironment and Screenshot then point other
 * programs at that same socket and runtime folder. A failed start throws nothing here: the reason
 * and both logs go into why_.
 */
#include "tests/desktop/WestonSession.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/raster/SavePicture.h"

namespace desktop_test {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

WestonSession::WestonSession(bool withXWayland) : CompositorSession("weston") {
  if (folder_.empty()) return;
  socket_ = "tarnwick-test-" + std::to_string(getpid());
  // The unnamed stream closes at the end of this statement, so the settings are on disk before
  // weston is spawned. Idling and locking are off so that a long test still sees its windows.
  std::ofstream(folder_ + "/weston.ini") << "[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n"
                                             "background-color=0xff204060\n";
  std::vector<std::string> argv{"weston", "--config=" + folder_ + "/weston.ini", "--backend=headless-backend.so",
                                "--use-pixman", "--width=" + std::to_string(kWidth),
                                "--height=" + std::to_string(kHeight), "--socket=" + socket_,
                                // Screenshots are taken through weston's debug protocol.
                                "--debug", "--log=" + folder_ + "/weston.log"};
  if (withXWayland) argv.push_back("--xwayland");
  compositor_ = Spawn(argv, {{"XDG_RUNTIME_DIR", runtime_}, {"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}},
                      folder_ + "/weston.out");
  const bool listening = Eventually(
      [&] {
        if (access((runtime_ + "/" + socket_).c_str(), F_OK) != 0) return false;
        if (!withXWayland) return true;
        std::smatch number;
        const std::string log = ReadFile(folder_ + "/weston.log");
        // Only the log tells which display XWayland took: "xserver listening on display :1" gives
        // ":1".
        if (!std::regex_search(log, number, std::regex("xserver listening on display (:[0-9]+)"))) return false;
        x11Display_ = number[1];
        return true;
      },
      30s);
  if (!listening) why_ = "weston did not start: " + ReadFile(folder_ + "/weston.log") + ReadFile(folder_ + "/weston.out");
}

Environment WestonSession::ProgramEnvironment(const std::string& configHome, bool withX11) const {
  return {{"WAYLAND_DISPLAY", socket_},
          {"XDG_RUNTIME_DIR", runtime_},
          {"DISPLAY", withX11 ? x11Display_ : ""},
          {"QT_QPA_PLATFORM", ""},
          {"QT_WAYLAND_DISABLE_WINDOWDECORATION", "1"},
          {"XDG_SESSION_TYPE", ""},
          {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
          {"XDG_CONFIG_HOME", configHome}};
}

// weston's screenshooter writes one file into the folder it runs in, named by
// the time to the second: a folder of its own each time.
platform::Image WestonSession::Screenshot() const {
  static int taken = 0;
  const std::string folder = folder_ + "/shot" + std::to_string(++taken);
  fs::create_directory(folder);
  // The folder goes in as $1, so its path needs no quoting, and exec makes the exit status the
  // screenshooter's own.
  const Result result = RunToEnd({"/bin/sh", "-c", "cd \"$1\" && exec weston-screenshooter", "sh", folder},
                                 {{"XDG_RUNTIME_DIR", runtime_}, {"WAYLAND_DISPLAY", socket_}});
  platform::Image image;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (result.status == 0 && entry.path().extension() == ".png") image = platform::LoadPicture(entry.path().string());
  }
  fs::remove_all(folder);
  return image;
}

}  // namespace desktop_test
