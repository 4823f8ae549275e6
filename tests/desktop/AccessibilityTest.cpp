// The monitor as a screen reader meets it: on a private Xvfb with openbox, a
// private session bus and the desktop's accessibility bus started on it, with
// the screen reader's switch set as a screen reader sets it. The walk itself
// (accessible_monitor.py) reads the tree through pyatspi and presses "E",
// Tab + Space and "X"; this test then reads the settings "X" saved.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/desktop/Processes.h"
#include "tests/desktop/XSession.h"

namespace desktop_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kMonitor = TARNWICK_MONITOR;
constexpr const char* kWalk = ACCESSIBLE_MONITOR_SCRIPT;
constexpr const char* kBusLauncher = "/usr/libexec/at-spi-bus-launcher";

// Ends the child with SIGTERM when the test is done with it.
struct Ended {
  Child& child;
  ~Ended() { Stop(child, 5s); }
};

TEST(MonitorForAScreenReader, ReadsTheTreeAndPressesTheButtons) {
  std::string missing;
  HasTools({"Xvfb", "openbox", "xdotool", "wmctrl", "dbus-daemon", "dbus-send"}, missing);
  if (access(kBusLauncher, X_OK) != 0) missing += std::string(missing.empty() ? "" : ", ") + "at-spi2-core";
  if (RunToEnd({"/usr/bin/python3", "-c", "import pyatspi"}).status != 0)
    missing += std::string(missing.empty() ? "" : ", ") + "python3-pyatspi";
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;

  std::string pattern = (fs::temp_directory_path() / "tarnwick-a11y-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string folder = pattern;
  struct Removed {
    std::string path;
    ~Removed() { fs::remove_all(path); }
  } removed{folder};
  const std::string runtime = folder + "/run";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);

  XSession session(true);
  ASSERT_TRUE(session.why().empty()) << session.why();
  const std::string address = "unix:path=" + folder + "/bus";
  Child bus = Spawn({"dbus-daemon", "--session", "--nofork", "--address=" + address}, {}, folder + "/bus.log");
  Ended busEnds{bus};
  Environment environment = session.ProgramEnvironment(folder);
  environment["DBUS_SESSION_BUS_ADDRESS"] = address;
  environment["XDG_RUNTIME_DIR"] = runtime;
  Child launcher = Spawn({kBusLauncher, "--launch-immediately"}, environment, folder + "/launcher.log");
  Ended launcherEnds{launcher};
  // As a screen reader does when it starts: Qt's bridge comes up on this switch, not forced.
  const std::vector<std::string> screenReaderOn = {
      "dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
      "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:ScreenReaderEnabled",
      "variant:boolean:true"};
  ASSERT_TRUE(Eventually([&] { return RunToEnd(screenReaderOn, environment).status == 0; }, 15s))
      << ReadFile(folder + "/launcher.log");

  const std::string settings = folder + "/Tarnwick.ini";
  Child monitor = Spawn({kMonitor, "--settings", settings}, environment, folder + "/monitor.log");
  Ended monitorEnds{monitor};
  Child walk = Spawn({"/usr/bin/python3", kWalk}, environment, folder + "/walk.log");
  const std::optional<int> walked = WaitFor(walk, 120s);
  ASSERT_EQ(walked, 0) << ReadFile(folder + "/walk.log") << ReadFile(folder + "/monitor.log");
  EXPECT_EQ(WaitFor(monitor, 15s), 0) << ReadFile(folder + "/monitor.log");
  monitor.pid = -1;
  // "E" saved the full layout's size and Tab + Space pressed "O".
  const std::string saved = ReadFile(settings);
  EXPECT_NE(saved.find("Height=4830"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Width=5595"), std::string::npos) << saved;
  EXPECT_NE(saved.find("OnTop=-1"), std::string::npos) << saved;
}

}  // namespace
}  // namespace desktop_test
