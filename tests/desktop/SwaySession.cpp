/*
 * Runs a headless sway for a test and talks to it through command line tools. The constructor
 * writes a config, spawns sway and waits until it has both a Wayland socket and an answer over its
 * IPC; a failure is left in why_ with sway's log. After that, Client builds the environment that
 * points a tool at this compositor, and the screenshot, message and pointer calls each run one
 * tool to its end with it. Their scratch files live in folder_ under fixed names, so each call
 * overwrites the one before.
 */
#include "tests/desktop/SwaySession.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/raster/SavePicture.h"

namespace desktop_test {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

SwaySession::SwaySession(int scale) : CompositorSession("sway") {
  if (folder_.empty()) return;
  // The folder must be readable from inside the namespace too.
  chmod(folder_.c_str(), 0755);
  // The stream is a temporary, closed at the end of this statement, so the config is complete
  // before sway reads it.
  std::ofstream(folder_ + "/config") << "output HEADLESS-1 resolution " << kWidth << "x" << kHeight
                                     << " scale " << scale << " position 0 0\noutput * bg #204060 solid_color\n"
                                        "default_floating_border none\nxwayland disable\n";
  chmod((folder_ + "/config").c_str(), 0644);
  std::vector<std::string> argv{"sway", "--config", folder_ + "/config"};
  // Without --fork, unshare replaces itself with sway, so compositor_.pid is sway's own and
  // signals reach it directly.
  if (geteuid() == 0) argv.insert(argv.begin(), {"unshare", "--user", "--map-user=1000", "--map-group=1000"});
  // Empty values unset what the test inherited, so sway does not see the display or sway session
  // the test itself may run in.
  compositor_ = Spawn(argv,
                      {{"XDG_RUNTIME_DIR", runtime_}, {"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}, {"SWAYSOCK", ""},
                       {"WLR_BACKENDS", "headless"}, {"WLR_RENDERER", "pixman"}, {"WLR_LIBINPUT_NO_DEVICES", "1"},
                       {"HOME", folder_}, {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"}},
                      folder_ + "/sway.log");
  const bool listening = Eventually(
      [&] {
        for (const auto& entry : fs::directory_iterator(runtime_)) {
          const std::string name = entry.path().filename().string();
          // The dot tells the socket from its lock file: "wayland-1" is taken, "wayland-1.lock" is
          // not.
          if (name.starts_with("wayland-") && name.find('.') == std::string::npos) socket_ = name;
        }
        // The socket can exist before sway serves requests, so a reply is needed too. socket_ has
        // to be set first, as Message passes it on through Client.
        return !socket_.empty() && Message({"-t", "get_version"}).status == 0;
      },
      30s);
  if (!listening) why_ = "sway did not start: " + ReadFile(folder_ + "/sway.log");
}

platform::Image SwaySession::Screenshot(const std::string& output) const {
  const std::string path = folder_ + "/shot.png";
  // Without this, a failed grim could leave the previous picture to be returned as the current
  // one.
  fs::remove(path);
  std::vector<std::string> argv{"grim", path};
  // Options go between the program and the path: grim -o HEADLESS-2 followed by the path.
  if (!output.empty()) argv.insert(argv.begin() + 1, {"-o", output});
  if (RunToEnd(argv, Client()).status != 0 || !fs::exists(path)) return {};
  return platform::LoadPicture(path);
}

Environment SwaySession::Client() const {
  std::string ipc;
  // The IPC socket's name is not known beforehand, so it is searched for on each call. While there
  // is none, the empty value makes Spawn unset SWAYSOCK.
  for (const auto& entry : fs::directory_iterator(runtime_)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("sway-ipc.")) ipc = entry.path().string();
  }
  return {{"XDG_RUNTIME_DIR", runtime_}, {"WAYLAND_DISPLAY", socket_}, {"SWAYSOCK", ipc}, {"DISPLAY", ""}};
}

Environment SwaySession::ProgramEnvironment(const std::string& configHome) const {
  Environment environment = Client();
  environment.insert({{"QT_QPA_PLATFORM", ""},
                      {"QT_WAYLAND_DISABLE_WINDOWDECORATION", "1"},
                      {"XDG_SESSION_TYPE", ""},
                      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
                      {"XDG_CONFIG_HOME", configHome}});
  return environment;
}

Result SwaySession::Message(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv{"swaymsg"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunToEnd(argv, Client());
}

// The tree is JSON; python3 (there for the bus tests) reads it.
std::optional<SwaySession::Rect> SwaySession::Window(const std::string& appId) const {
  // window_rect is relative to rect, so the two origins are added: a rect at 10,20 with a
  // window_rect at 2,3 prints 12,23. Each match prints a line, and only the first is read below.
  constexpr const char* kFind =
      "import json, sys\n"
      "def walk(n):\n"
      "    if n.get('app_id') == sys.argv[1]:\n"
      "        r, w = n['rect'], n['window_rect']\n"
      "        print(r['x'] + w['x'], r['y'] + w['y'], w['width'], w['height'])\n"
      "    for c in n.get('nodes', []) + n.get('floating_nodes', []):\n"
      "        walk(c)\n"
      "walk(json.load(open(sys.argv[2])))\n";
  const Result tree = Message({"-t", "get_tree"});
  if (tree.status != 0) return std::nullopt;
  const std::string path = folder_ + "/tree.json";
  std::ofstream(path) << tree.output;
  const Result found = RunToEnd({"python3", "-c", kFind, appId, path});
  Rect rect;
  std::istringstream numbers(found.output);
  // This also covers an unknown app id, which prints nothing, and a failing python3, whose error
  // text does not parse as numbers.
  if (!(numbers >> rect.x >> rect.y >> rect.width >> rect.height)) return std::nullopt;
  return rect;
}

Result SwaySession::Pointer(const std::string& program, std::vector<std::string> steps) const {
  // The layout has to come first because the pointer program rejects a move until it knows the
  // size that the coordinates refer to.
  steps.insert(steps.begin(), {program, "layout:" + std::to_string(kWidth) + "," + std::to_string(kHeight)});
  return RunToEnd(steps, Client());
}

}  // namespace desktop_test
