// The three programs as a desktop meets them: started on a private Xvfb
// (openbox managing the windows where that matters), ended the ways a desktop
// ends them, with the monitor's settings in a temporary file read afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/Processes.h"
#include "tests/desktop/XSession.h"

namespace desktop_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kMonitor = TARNWICK_MONITOR;
constexpr const char* kGallery = TARNWICK_GALLERY;
constexpr const char* kSign = TARNWICK_SIGN;
constexpr const char* kWidgets = TARNWICK_WIDGETS;

// A program's window on the session, found by its exact title.
class ProgramWindow {
 public:
  ProgramWindow(const XSession& session, std::string title) : session_(session), title_(std::move(title)) {}

  // The one window with the title, once it is mapped (and managed, with a
  // window manager).
  std::string WaitForId(bool managed) {
    std::string id;
    Eventually(
        [&] {
          const Result found = session_.Tool({"xdotool", "search", "--onlyvisible", "--name", "^" + title_ + "$"});
          if (found.status != 0 || found.output.empty()) return false;
          id = found.output.substr(0, found.output.find('\n'));
          return !managed || session_.Tool({"wmctrl", "-l"}).output.find(title_) != std::string::npos;
        },
        30s);
    return id;
  }
  std::vector<std::string> AllIds() const {
    const Result found = session_.Tool({"xdotool", "search", "--name", "^" + title_ + "$"});
    std::vector<std::string> ids;
    std::string line;
    std::istringstream lines(found.output);
    while (std::getline(lines, line))
      if (!line.empty()) ids.push_back(line);
    return ids;
  }
  std::string Property(const std::string& id, const std::string& name) const {
    return session_.Tool({"xprop", "-id", id, name}).output;
  }
  // The client area's top-left corner on the screen, in device pixels.
  std::pair<int, int> Corner(const std::string& id) const {
    const std::string info = session_.Tool({"xwininfo", "-id", id}).output;
    std::smatch x, y;
    std::regex_search(info, x, std::regex("Absolute upper-left X: +(-?[0-9]+)"));
    std::regex_search(info, y, std::regex("Absolute upper-left Y: +(-?[0-9]+)"));
    return {x.empty() ? -1 : std::stoi(x[1]), y.empty() ? -1 : std::stoi(y[1])};
  }

 private:
  const XSession& session_;
  std::string title_;
};

// The monitor on Xvfb with openbox, its settings in a temporary file.
class MonitorOnDesktop : public ::testing::Test {
 public:
  void SetUp() override {
    std::string missing;
    if (!HasTools({"Xvfb", "openbox", "xdotool", "wmctrl", "xprop", "xwininfo"}, missing))
      GTEST_SKIP() << "needs " << missing << " (scripts/ensure-deps.sh test installs them)";
    session_ = std::make_unique<XSession>(true);
    ASSERT_FALSE(session_->display().empty()) << session_->why();
    ASSERT_TRUE(session_->why().empty()) << session_->why();
    settings_ = folder_.path() + "/Tarnwick.ini";
  }
  void TearDown() override {
    if (monitor_.pid > 0) WaitFor(monitor_, 0ms);
  }

  // `ignoring` names signals the monitor inherits as ignored, as under
  // nohup ("HUP") or in a script's background job ("INT").
  // With `automation` it is the bus server's window, on a session bus of
  // its own (dbus-run-session).
  std::string StartMonitor(const Environment& extra = {}, const std::string& ignoring = "", bool automation = false) {
    Environment environment = session_->ProgramEnvironment(folder_.path());
    environment.insert(extra.begin(), extra.end());
    std::vector<std::string> argv{kMonitor, "--settings", settings_};
    if (automation) {
      argv.insert(argv.begin(), {"dbus-run-session", "--"});
      argv.push_back("--automation");
    }
    if (!ignoring.empty())
      argv.insert(argv.begin(), {"/bin/sh", "-c", "trap '' " + ignoring + "; exec \"$0\" \"$@\""});
    monitor_ = Spawn(argv, environment, folder_.path() + "/monitor.log");
    return window().WaitForId(true);
  }
  // Whether the monitor has ended, without collecting its status.
  bool MonitorHasEnded() const {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(monitor_.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == monitor_.pid;
  }
  std::optional<int> Ended() { return WaitFor(monitor_, 30s); }
  std::string Output() const { return ReadFile(folder_.path() + "/monitor.log"); }
  std::string Settings() const { return ReadFile(settings_); }
  void WriteSettings(const std::string& text) { std::ofstream(settings_) << text; }
  ProgramWindow window() const { return ProgramWindow(*session_, "Tarnwick 95"); }
  // A click on the "O"/"F" button (twips 2490, 30, 465 x 315: its middle).
  void ClickOnTopButton(const std::string& id) {
    session_->Tool({"xdotool", "mousemove", "--window", id, "181", "12", "click", "1"});
  }
  void CloseByWindowManager(const std::string& id) { session_->Tool({"wmctrl", "-i", "-c", id}); }

  std::unique_ptr<XSession> session_;
  TempFolder folder_;
  std::string settings_;
  Child monitor_;
};

TEST_F(MonitorOnDesktop, EveryWayOfEndingSavesThePlaceAndExitsWithZero) {
  struct Way {
    const char* name;
    std::function<void(MonitorOnDesktop&, const std::string& id)> end;
  };
  const auto signal = [](int number) {
    return [number](MonitorOnDesktop& test, const std::string&) { kill(test.monitor_.pid, number); };
  };
  const Way ways[] = {
      {"the window manager's close", [](MonitorOnDesktop& test, const std::string& id) { test.CloseByWindowManager(id); }},
      {"SIGTERM", signal(SIGTERM)},
      {"SIGINT", signal(SIGINT)},
      {"SIGHUP", signal(SIGHUP)},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    fs::remove(settings_);
    const std::string id = StartMonitor();
    ASSERT_FALSE(id.empty()) << Output();
    way.end(*this, id);
    EXPECT_EQ(Ended(), 0) << Output();
    // The designed place, written as "X" writes it.
    const std::string saved = Settings();
    EXPECT_EQ(Key(saved, "Top"), "2115") << saved;
    EXPECT_EQ(Key(saved, "Left"), "4215") << saved;
    EXPECT_EQ(Key(saved, "Height"), "2940") << saved;
    EXPECT_EQ(Key(saved, "Width"), "3645") << saved;
    EXPECT_EQ(Key(saved, "OnTop"), "0") << saved;
  }
}

// A signal the monitor was started ignoring stays ignored: under nohup a
// hangup must not end it. The click after the signals shows that the event
// loop that would have served them still runs.
TEST_F(MonitorOnDesktop, SignalsIgnoredAtStartStayIgnored) {
  const std::string id = StartMonitor({}, "HUP INT");
  ASSERT_FALSE(id.empty()) << Output();
  kill(monitor_.pid, SIGHUP);
  kill(monitor_.pid, SIGINT);
  ClickOnTopButton(id);
  EXPECT_TRUE(Eventually(
      [&] { return window().Property(id, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE") != std::string::npos; }, 15s));
  EXPECT_FALSE(MonitorHasEnded()) << Output();
  kill(monitor_.pid, SIGTERM);
  EXPECT_EQ(Ended(), 0) << Output();
  EXPECT_EQ(Key(Settings(), "OnTop"), "-1") << Settings();
}

// A save that cannot be done (its folder is gone) is shown in a message box;
// once that is answered the program ends with 1, having said the same on
// standard error.
TEST_F(MonitorOnDesktop, AFailedSaveIsShownAndEndsWithOne) {
  settings_ = folder_.path() + "/gone/Tarnwick.ini";
  // The reason in the system's own words, as this test spells it.
  const std::string id = StartMonitor({{"LC_ALL", "C"}});
  ASSERT_FALSE(id.empty()) << Output();
  kill(monitor_.pid, SIGTERM);
  ProgramWindow boxes(*session_, "Tarnwick");
  const std::string box = boxes.WaitForId(true);
  ASSERT_FALSE(box.empty()) << Output();
  // A modal dialog over the monitor's window, which waits for its answer.
  EXPECT_NE(boxes.Property(box, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);
  EXPECT_NE(boxes.Property(box, "_NET_WM_STATE").find("_NET_WM_STATE_MODAL"), std::string::npos);
  std::ostringstream monitorWindow;
  monitorWindow << "window id # 0x" << std::hex << std::stoul(id);
  EXPECT_NE(boxes.Property(box, "WM_TRANSIENT_FOR").find(monitorWindow.str()), std::string::npos);
  EXPECT_FALSE(MonitorHasEnded());
  session_->Tool({"xdotool", "windowactivate", "--sync", box, "key", "Return"});
  EXPECT_EQ(Ended(), 1) << Output();
  EXPECT_NE(Output().find("tarnwick: Cannot save the window settings to " + settings_ + ": No such file or directory."),
            std::string::npos)
      << Output();
  EXPECT_FALSE(fs::exists(folder_.path() + "/gone"));
}

// Qt Widgets is loaded only for the colour and font dialogs, which the
// monitor never shows: neither its window, with Qt's own platform theme or
// GTK's, nor the box of a failed save brings it in.
TEST_F(MonitorOnDesktop, TheMonitorNeverMapsQtWidgets) {
  struct Case {
    const char* name;
    Environment environment;
    const char* mapped;  // a library that shows the case ran as meant
    bool failedSave;
  };
  const Case cases[] = {
      {"the window", {}, "libqxcb.so", false},
      {"the window with GTK's theme", {{"QT_QPA_PLATFORMTHEME", "gtk3"}}, "libqgtk3.so", false},
      {"a failed save's box", {}, "libqxcb.so", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.mapped) == "libqgtk3.so" && !fs::exists(TARNWICK_QT_GTK_THEME)) {
      std::cout << "[  SKIPPED ] " << c.name << ": needs " << TARNWICK_QT_GTK_THEME << " (qt6-gtk-platformtheme)\n";
      continue;
    }
    settings_ = folder_.path() + (c.failedSave ? "/gone/Tarnwick.ini" : "/Tarnwick.ini");
    const std::string id = StartMonitor(c.environment);
    ASSERT_FALSE(id.empty()) << Output();
    if (c.failedSave) {
      kill(monitor_.pid, SIGTERM);
      ASSERT_FALSE(ProgramWindow(*session_, "Tarnwick").WaitForId(true).empty()) << Output();
    }
    const std::string maps = ReadFile("/proc/" + std::to_string(monitor_.pid) + "/maps");
    EXPECT_NE(maps.find(c.mapped), std::string::npos);
    EXPECT_EQ(maps.find("libQt6Widgets"), std::string::npos);
    kill(monitor_.pid, SIGKILL);
    Ended();
  }
}

// When the X server goes, the monitor keeps what "X" keeps, says which
// display it lost in one line of its own, and ends with 1; a save that cannot
// be done is said on standard error, as no box can be shown. The bus
// server's window does the same.
TEST_F(MonitorOnDesktop, LosingTheDisplaySavesAndEndsWithOne) {
  struct Case {
    const char* name;
    bool folderGone;
    bool busServer;
  };
  const bool withBus = Installed("dbus-run-session");
  for (const Case c : {Case{"the settings written", false, false}, Case{"the settings' folder gone", true, false},
                       Case{"the bus server's window", false, true}}) {
    if (c.busServer && !withBus) {
      std::cout << "[  SKIPPED ] the bus server's window: needs dbus-run-session (dbus-bin)\n";
      continue;
    }
    SCOPED_TRACE(c.name);
    const bool folderGone = c.folderGone;
    // The session of the round before has lost its server: a new one.
    session_.reset();
    session_ = std::make_unique<XSession>(true);
    ASSERT_TRUE(session_->why().empty()) << session_->why();
    settings_ = folder_.path() + (folderGone ? "/gone/Tarnwick.ini" : "/Tarnwick.ini");
    if (!folderGone) WriteSettings("[Tarnwick]\nTop=1500\nLeft=3000\n");
    const std::string id = StartMonitor({{"LC_ALL", "C"}}, "", c.busServer);
    ASSERT_FALSE(id.empty()) << Output();
    ClickOnTopButton(id);
    ASSERT_TRUE(Eventually(
        [&] { return window().Property(id, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE") != std::string::npos; }, 15s));
    const std::string display = session_->display();
    session_->EndServer();
    EXPECT_EQ(Ended(), 1) << Output();
    const std::string lost = "tarnwick: lost the connection to the display " + display + "\n";
    if (folderGone) {
      EXPECT_EQ(Output(), "tarnwick: Cannot save the window settings to " + settings_ + ": No such file or directory.\n" +
                              lost);
    } else if (c.busServer) {
      // The private bus daemon has lines of its own.
      EXPECT_NE(Output().find(lost), std::string::npos) << Output();
      EXPECT_EQ(Settings(), "[Tarnwick]\nTop=1500\nLeft=3000\nHeight=2940\nWidth=3645\nOnTop=-1\n");
    } else {
      EXPECT_EQ(Output(), lost);
      EXPECT_EQ(Settings(), "[Tarnwick]\nTop=1500\nLeft=3000\nHeight=2940\nWidth=3645\nOnTop=-1\n");
    }
  }
}

TEST_F(MonitorOnDesktop, OnTopChangesTheSameWindowAndThereIsNoMaximize) {
  const std::string id = StartMonitor();
  ASSERT_FALSE(id.empty()) << Output();
  EXPECT_EQ(window().Property(id, "_NET_WM_ALLOWED_ACTIONS").find("MAXIMIZE"), std::string::npos);
  const auto above = [&] { return window().Property(id, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE") != std::string::npos; };
  EXPECT_FALSE(above());

  ClickOnTopButton(id);  // "O"
  EXPECT_TRUE(Eventually(above, 15s)) << window().Property(id, "_NET_WM_STATE");
  EXPECT_EQ(window().AllIds(), std::vector<std::string>{id});
  ClickOnTopButton(id);  // "F"
  EXPECT_TRUE(Eventually([&] { return !above(); }, 15s)) << window().Property(id, "_NET_WM_STATE");
  EXPECT_EQ(window().AllIds(), std::vector<std::string>{id});
  ClickOnTopButton(id);  // "O" again, and the state is saved at the end
  EXPECT_TRUE(Eventually(above, 15s));

  CloseByWindowManager(id);
  EXPECT_EQ(Ended(), 0) << Output();
  EXPECT_EQ(Key(Settings(), "OnTop"), "-1") << Settings();
}

// A place the user gave the window is where the next run shows it, whatever
// the device pixel ratio.
// A place that no screen shows (a monitor since unplugged) comes onto the
// screen at the window's own size, at either scale.
TEST_F(MonitorOnDesktop, APlaceOffEveryScreenComesOntoTheScreen) {
  for (const int scale : {1, 2}) {
    SCOPED_TRACE("QT_SCALE_FACTOR=" + std::to_string(scale));
    WriteSettings("[Tarnwick]\nTop=1500\nLeft=90000\nHeight=2940\nWidth=3645\nOnTop=0\n");
    const std::string id = StartMonitor({{"QT_SCALE_FACTOR", std::to_string(scale)}});
    ASSERT_FALSE(id.empty()) << Output();
    // The client area (225 x 169 pixels at scale 1) lies wholly on the 1280 x 1024 screen.
    EXPECT_TRUE(Eventually(
        [&] {
          const auto [x, y] = window().Corner(id);
          return x >= 0 && y >= 0 && x + 225 * scale <= 1280 && y + 169 * scale <= 1024;
        },
        15s))
        << window().Corner(id).first << "," << window().Corner(id).second;
    CloseByWindowManager(id);
    ASSERT_EQ(Ended(), 0) << Output();
    const int left = std::stoi(Key(Settings(), "Left").value_or("-1"));
    EXPECT_GE(left, 0) << Settings();
    EXPECT_LE(left, 1280 * 15 / scale - 3645) << Settings();
    EXPECT_EQ(Key(Settings(), "Width"), "3645");
  }
}

TEST_F(MonitorOnDesktop, APlaceComesBackToTheSamePointOnTheScreen) {
  for (const char* scale : {"1", "2"}) {
    SCOPED_TRACE(std::string("QT_SCALE_FACTOR=") + scale);
    WriteSettings("[Tarnwick]\nTop=1500\nLeft=3000\nHeight=2940\nWidth=3645\nOnTop=0\n");
    const Environment scaled{{"QT_SCALE_FACTOR", scale}};

    std::string id = StartMonitor(scaled);
    ASSERT_FALSE(id.empty()) << Output();
    const auto before = window().Corner(id);
    session_->Tool({"xdotool", "windowmove", id, "600", "300"});
    ASSERT_TRUE(Eventually([&] { return window().Corner(id) != before; }, 15s));
    const auto moved = window().Corner(id);
    CloseByWindowManager(id);
    ASSERT_EQ(Ended(), 0) << Output();
    const std::string firstSave = Settings();

    id = StartMonitor(scaled);
    ASSERT_FALSE(id.empty()) << Output();
    EXPECT_TRUE(Eventually([&] { return window().Corner(id) == moved; }, 15s))
        << "moved to " << moved.first << "," << moved.second << "; restored at " << window().Corner(id).first << ","
        << window().Corner(id).second;
    CloseByWindowManager(id);
    ASSERT_EQ(Ended(), 0) << Output();
    EXPECT_EQ(Key(Settings(), "Left"), Key(firstSave, "Left"));
    EXPECT_EQ(Key(Settings(), "Top"), Key(firstSave, "Top"));
  }
}

// The gallery and the sign end with 0 when the window manager closes their
// window (they have no close handler: the form unloads) and on SIGTERM.
TEST(ExamplesOnDesktop, EndWithZeroOnTheWindowManagersCloseAndOnSigterm) {
  std::string missing;
  if (!HasTools({"Xvfb", "openbox", "xdotool", "wmctrl"}, missing)) GTEST_SKIP() << "needs " << missing;
  XSession session(true);
  ASSERT_FALSE(session.display().empty()) << session.why();
  ASSERT_TRUE(session.why().empty()) << session.why();
  TempFolder folder;
  struct Example {
    const char* program;
    const char* title;
  };
  for (const Example& example : {Example{kGallery, "Tarnwick 95 - C3D gallery"}, Example{kSign, "Tarnwick Sign"}}) {
    for (const bool bySignal : {false, true}) {
      SCOPED_TRACE(std::string(example.program) + (bySignal ? ", SIGTERM" : ", the window manager's close"));
      Child child = Spawn({example.program}, session.ProgramEnvironment(folder.path()), folder.path() + "/out.log");
      const std::string id = ProgramWindow(session, example.title).WaitForId(true);
      ASSERT_FALSE(id.empty()) << ReadFile(folder.path() + "/out.log");
      if (bySignal) {
        kill(child.pid, SIGTERM);
      } else {
        session.Tool({"wmctrl", "-i", "-c", id});
      }
      EXPECT_EQ(WaitFor(child, 30s), 0) << ReadFile(folder.path() + "/out.log");
    }
  }
}

// A display number no server has claimed on this machine.
std::string UnclaimedDisplay() {
  for (int number = 1000 + static_cast<int>(getpid() % 1000);; ++number) {
    struct stat info {};
    const std::string n = std::to_string(number);
    if (stat(("/tmp/.X11-unix/X" + n).c_str(), &info) != 0 && stat(("/tmp/.X" + n + "-lock").c_str(), &info) != 0)
      return ":" + n;
  }
}

TEST(Programs, WithoutAReachableDisplayPrintOneLineAndExitWithTwo) {
  TempFolder runtime;
  const std::string x11 = UnclaimedDisplay();
  const std::string wayland = "tarnwick-test-no-display";
  struct Case {
    const char* name;
    Environment environment;
    std::string display;
  };
  const Case cases[] = {
      {"DISPLAY without a server", {{"DISPLAY", x11}, {"WAYLAND_DISPLAY", ""}}, x11},
      {"WAYLAND_DISPLAY without a compositor",
       {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", wayland}, {"XDG_RUNTIME_DIR", runtime.path()}},
       wayland},
  };
  for (const Case& c : cases) {
    for (const char* program : {kMonitor, kGallery, kSign, kWidgets}) {
      const std::string name = fs::path(program).filename().string();
      SCOPED_TRACE(name + ", " + c.name);
      Environment environment = c.environment;
      environment["QT_QPA_PLATFORM"] = "";
      environment["XDG_CONFIG_HOME"] = runtime.path();
      const Result result = RunToEnd({program}, environment);
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.output, name + ": cannot open display " + c.display + "\n");
    }
  }
}

TEST(Programs, UsageErrorsExitWithTwoAndEachHelpStatesTheConvention) {
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {kSign, {"--effect", "35"}, "'35' for --effect"},
      {kSign, {"--effect", "-1"}, "'-1' for --effect"},
      {kSign, {"--ticks", "100000001"}, "'100000001' for --ticks"},
      {kMonitor, {"--screenshot", "never.png", "--ticks", "1000000"}, "0 to 999999"},
      // An empty name would otherwise mean the user's real settings file.
      {kMonitor, {"--settings", ""}, "--settings needs a file name"},
      {kGallery, {"--no-such-option"}, "unknown option"},
      {kWidgets, {"--no-such-option"}, "unknown option"},
      {kWidgets, {"--screenshot"}, "--screenshot needs a value"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{c.program};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(argv.back());
    const Result result = RunToEnd(argv, {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  }
  for (const char* program : {kMonitor, kGallery, kSign, kWidgets}) {
    SCOPED_TRACE(program);
    const Result help = RunToEnd({program, "--help"});
    EXPECT_EQ(help.status, 0);
    std::string oneLine = std::regex_replace(help.output, std::regex("\\s+"), " ");
    EXPECT_NE(oneLine.find("Exit status: 0 success; 1 a failure while doing the job"), std::string::npos) << help.output;
    EXPECT_NE(oneLine.find("2 a usage error, or no display that can be opened."), std::string::npos) << help.output;
  }
  EXPECT_NE(RunToEnd({kMonitor, "--help"}).output.find("0 to 999999"), std::string::npos);
  EXPECT_NE(RunToEnd({kSign, "--help"}).output.find("0 to 100000000"), std::string::npos);
}

TEST(Programs, EachTellsTheOneVersion) {
  for (const char* program : {kMonitor, kGallery, kSign, kWidgets}) {
    SCOPED_TRACE(program);
    const Result version = RunToEnd({program, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, fs::path(program).filename().string() + " " TARNWICK_VERSION "\n");
  }
}

// The widgets example renders offscreen like the other programs' screenshots,
// without a word about the session it lacks.
TEST(Programs, TheWidgetsScreenshotNeedsNoDisplay) {
  TempFolder folder;
  const std::string picture = folder.path() + "/widgets.png";
  const Result result = RunToEnd({kWidgets, "--screenshot", picture},
                                 {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}, {"XDG_RUNTIME_DIR", ""}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(ReadFile(picture).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

}  // namespace
}  // namespace desktop_test
