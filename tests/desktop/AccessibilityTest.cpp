// The monitor as a screen reader meets it: on a private Xvfb with openbox, a
// private session bus and the desktop's accessibility bus started on it, with
// the screen reader's switch set as a screen reader sets it. The walk itself
// (accessible_monitor.py) reads the tree through pyatspi and presses "E",
// Tab + Space and "X"; this test then reads the settings "X" saved. Under
// sway the monitor is a layer of the desktop, which the same walk finds.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/desktop/Processes.h"
#include "tests/desktop/SwaySession.h"
#include "tests/desktop/XSession.h"

namespace desktop_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kMonitor = TARNWICK_MONITOR;
constexpr const char* kWalk = ACCESSIBLE_MONITOR_SCRIPT;
constexpr const char* kBusLauncher = "/usr/libexec/at-spi-bus-launcher";

// What a screen reader needs that is missing, or empty.
std::string MissingForTheWalk(std::vector<std::string> tools) {
  tools.insert(tools.end(), {"dbus-daemon", "dbus-send"});
  std::string missing;
  HasTools(tools, missing);
  const auto add = [&missing](const char* what) { missing += std::string(missing.empty() ? "" : ", ") + what; };
  if (access(kBusLauncher, X_OK) != 0) add("at-spi2-core");
  if (RunToEnd({"/usr/bin/python3", "-c", "import pyatspi"}).status != 0) add("python3-pyatspi");
  return missing;
}

// Ends the child with SIGTERM when the test is done with it.
struct Ended {
  Child& child;
  ~Ended() { Stop(child, 5s); }
};

// A private session bus with the desktop's accessibility bus on it, and the
// screen reader's switch set as a screen reader sets it when it starts: Qt's
// bridge comes up on this switch, not forced. Ended with the object.
class ScreenReaderBuses {
 public:
  // `environment` gains the session bus and the runtime folder (made when
  // it has none).
  ScreenReaderBuses(const std::string& folder, Environment& environment) : folder_(folder) {
    const std::string address = "unix:path=" + folder + "/bus";
    bus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--address=" + address}, {}, folder + "/bus.log");
    environment["DBUS_SESSION_BUS_ADDRESS"] = address;
    if (environment["XDG_RUNTIME_DIR"].empty()) {
      environment["XDG_RUNTIME_DIR"] = folder + "/run";
      mkdir((folder + "/run").c_str(), 0700);
    }
    launcher_ = Spawn({kBusLauncher, "--launch-immediately"}, environment, folder + "/launcher.log");
    const std::vector<std::string> screenReaderOn = {
        "dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:ScreenReaderEnabled",
        "variant:boolean:true"};
    on_ = Eventually([&] { return RunToEnd(screenReaderOn, environment).status == 0; }, 15s);
  }
  // Empty once the switch is set; otherwise why it is not.
  std::string why() const { return on_ ? std::string() : "no accessibility bus: " + ReadFile(folder_ + "/launcher.log"); }

 private:
  std::string folder_;
  Child bus_;
  Ended busEnds_{bus_};
  Child launcher_;
  Ended launcherEnds_{launcher_};
  bool on_ = false;
};

// A folder, an X session with a window manager and the screen reader's
// buses, for a monitor on X11.
struct ScreenReaderOnX {
  ScreenReaderOnX() {
    if (!session.why().empty()) {
      why = session.why();
      return;
    }
    environment = session.ProgramEnvironment(folder.path());
    environment["XDG_RUNTIME_DIR"] = "";
    buses.emplace(folder.path(), environment);
    why = buses->why();
  }

  TempFolder folder;
  XSession session{true};
  Environment environment;
  std::optional<ScreenReaderBuses> buses;
  std::string why;
};

TEST(MonitorForAScreenReader, ReadsTheTreeAndPressesTheButtons) {
  const std::string missing = MissingForTheWalk({"Xvfb", "openbox", "xdotool", "wmctrl"});
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;

  ScreenReaderOnX desktop;
  ASSERT_TRUE(desktop.why.empty()) << desktop.why;
  TempFolder& folder = desktop.folder;
  const Environment& environment = desktop.environment;

  const std::string settings = folder.path() + "/Tarnwick.ini";
  Child monitor = Spawn({kMonitor, "--settings", settings}, environment, folder.path() + "/monitor.log");
  Ended monitorEnds{monitor};
  Child walk = Spawn({"/usr/bin/python3", kWalk}, environment, folder.path() + "/walk.log");
  const std::optional<int> walked = WaitFor(walk, 120s);
  ASSERT_EQ(walked, 0) << ReadFile(folder.path() + "/walk.log") << ReadFile(folder.path() + "/monitor.log");
  EXPECT_EQ(WaitFor(monitor, 15s), 0) << ReadFile(folder.path() + "/monitor.log");
  monitor.pid = -1;
  // "E" saved the full layout's size and Tab + Space pressed "O".
  const std::string saved = ReadFile(settings);
  EXPECT_NE(saved.find("Height=4830"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Width=5595"), std::string::npos) << saved;
  EXPECT_NE(saved.find("OnTop=-1"), std::string::npos) << saved;
}

// The box of a save that fails as the monitor ends, as a screen reader hears
// it; OK pressed through its action ends the monitor with 1.
TEST(MonitorForAScreenReader, HearsTheBoxOfAFailedSaveAndPressesOk) {
  const std::string missing = MissingForTheWalk({"Xvfb", "openbox", "xdotool"});
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;

  ScreenReaderOnX desktop;
  ASSERT_TRUE(desktop.why.empty()) << desktop.why;
  TempFolder& folder = desktop.folder;
  XSession& session = desktop.session;
  const Environment& environment = desktop.environment;

  Child monitor = Spawn({kMonitor, "--settings", folder.path() + "/gone/Tarnwick.ini"}, environment,
                        folder.path() + "/monitor.log");
  Ended monitorEnds{monitor};
  ASSERT_TRUE(Eventually(
      [&] { return !session.Tool({"xdotool", "search", "--onlyvisible", "--name", "^Tarnwick 95$"}).output.empty(); },
      30s))
      << ReadFile(folder.path() + "/monitor.log");
  kill(monitor.pid, SIGTERM);
  Child walk = Spawn({"/usr/bin/python3", kWalk, "--box"}, environment, folder.path() + "/walk.log");
  ASSERT_EQ(WaitFor(walk, 120s), 0) << ReadFile(folder.path() + "/walk.log") << ReadFile(folder.path() + "/monitor.log");
  EXPECT_EQ(WaitFor(monitor, 15s), 1) << ReadFile(folder.path() + "/monitor.log");
  monitor.pid = -1;
}

// A layer of the desktop has no window of the toolkit's: the same tree is
// there, at the layer's place, and grows when "E" is pressed through it.
TEST(MonitorForAScreenReader, OnALayerOfTheDesktopTheTreeIsTheSame) {
  const std::string missing = MissingForTheWalk({"sway", "swaymsg"});
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;

  TempFolder folder;
  SwaySession sway;
  ASSERT_TRUE(sway.why().empty()) << sway.why();
  Environment environment = sway.ProgramEnvironment(folder.path());
  ScreenReaderBuses buses(folder.path(), environment);
  ASSERT_TRUE(buses.why().empty()) << buses.why();

  const std::string settings = folder.path() + "/Tarnwick.ini";
  std::ofstream(settings) << "[Tarnwick]\nTop=1500\nLeft=3000\n";
  Child monitor = Spawn({kMonitor, "--settings", settings}, environment, folder.path() + "/monitor.log");
  Ended monitorEnds{monitor};
  Child walk = Spawn({"/usr/bin/python3", kWalk, "--layer-at", "200,100"}, environment, folder.path() + "/walk.log");
  const std::optional<int> walked = WaitFor(walk, 120s);
  ASSERT_EQ(walked, 0) << ReadFile(folder.path() + "/walk.log") << ReadFile(folder.path() + "/monitor.log");
  EXPECT_EQ(WaitFor(monitor, 15s), 0) << ReadFile(folder.path() + "/monitor.log");
  monitor.pid = -1;
  EXPECT_EQ(ReadFile(settings), "[Tarnwick]\nTop=1500\nLeft=3000\nHeight=4830\nWidth=5595\nOnTop=0\n");
}

}  // namespace
}  // namespace desktop_test
