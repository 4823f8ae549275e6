// The monitor under real Wayland compositors: weston on its headless back
// end, natively and through its XWayland, and sway, each started by the test
// in a runtime folder of its own and ended by it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/raster/Image.h"
#include "tests/desktop/Processes.h"
#include "tests/desktop/SwaySession.h"
#include "tests/desktop/WestonSession.h"

namespace desktop_test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kMonitor = TARNWICK_MONITOR;
constexpr const char* kPointer = TARNWICK_TEST_POINTER;

// The client areas of the two layouts, and the clock's box in the full one
// (its picture box, 1785, 4020, 1695 x 320 twips, borders included).
constexpr int kCompactWidth = 235, kCompactHeight = 169;
constexpr int kFullWidth = 365, kFullHeight = 295;
constexpr Box kClock{119, 268, 113, 21};

bool Inside(const Box& part, const Box& whole) {
  return part.x >= whole.x && part.y >= whole.y && part.x + part.width <= whole.x + whole.width &&
         part.y + part.height <= whole.y + whole.height;
}

// A settings file whose place no save writes (a save writes whole twips
// here): a rewritten place shows.
constexpr const char* kPlace = "[Tarnwick]\nTop=1500.5\nLeft=1500.5\n";

class MonitorOnWeston : public ::testing::Test {
 public:
  void StartWeston(bool withXWayland) {
    std::string missing;
    if (!HasTools({"weston", "weston-screenshooter"}, missing) || (withXWayland && !HasTools({"Xwayland"}, missing)))
      GTEST_SKIP() << "needs " << missing << " (scripts/ensure-deps.sh test installs them)";
    weston_ = std::make_unique<WestonSession>(withXWayland);
    ASSERT_TRUE(weston_->why().empty()) << weston_->why();
    settings_ = folder_.path() + "/Tarnwick.ini";
  }
  void TearDown() override {
    if (monitor_.pid > 0) WaitFor(monitor_, 0ms);
  }
  void StartMonitor(const std::string& settingsText, bool withX11) {
    std::ofstream(settings_) << settingsText;
    monitor_ = Spawn({kMonitor, "--settings", settings_}, weston_->ProgramEnvironment(folder_.path(), withX11),
                     folder_.path() + "/monitor.log");
  }
  // Where the window is on the screen, once it shows at least the size
  // given (an X11 window has weston's frame around it) and the background
  // is drawn around it.
  std::optional<Box> WaitForWindow(int width, int height) {
    std::optional<Box> found;
    Eventually(
        [&] {
          const Box box = BoundsOfAllBut(weston_->Screenshot(), WestonSession::kBackground);
          if (box.width >= width && box.height >= height && box.width < width + 100 && box.height < height + 100)
            found = box;
          return found.has_value();
        },
        30s);
    return found;
  }
  std::optional<int> Ended() { return WaitFor(monitor_, 30s); }
  std::string Output() const { return ReadFile(folder_.path() + "/monitor.log"); }
  std::string Settings() const { return ReadFile(settings_); }

  std::unique_ptr<WestonSession> weston_;
  TempFolder folder_;
  std::string settings_;
  Child monitor_;
};

// Natively the window maps at its layout's size and redraws only its clock
// each second; the compositor tells no place, so the file keeps its own.
TEST_F(MonitorOnWeston, NativelyTheWindowTicksAndASaveKeepsThePlace) {
  StartWeston(false);
  if (IsSkipped()) return;
  StartMonitor(std::string(kPlace) + "Height=4830\nWidth=5595\nOnTop=-1\n", false);
  const std::optional<Box> window = WaitForWindow(kFullWidth, kFullHeight);
  ASSERT_TRUE(window) << Output();
  EXPECT_EQ(window->width, kFullWidth);
  EXPECT_EQ(window->height, kFullHeight);

  // The memory read-outs change every third second, so of four pairs of
  // screenshots a second apart at least two show the clock alone changed.
  const Box clock{window->x + kClock.x, window->y + kClock.y, kClock.width, kClock.height};
  platform::Image before = weston_->Screenshot();
  int clockOnly = 0;
  for (int pair = 0; pair < 4; ++pair) {
    std::this_thread::sleep_for(1100ms);
    platform::Image after = weston_->Screenshot();
    const Box changed = Differences(before, after);
    SCOPED_TRACE("pair " + std::to_string(pair) + ": changed " + std::to_string(changed.x) + "," +
                 std::to_string(changed.y) + " " + std::to_string(changed.width) + "x" + std::to_string(changed.height));
    EXPECT_TRUE(Inside(changed, *window));
    EXPECT_GT(changed.width, 0) << "the clock did not tick";
    if (changed.width > 0 && Inside(changed, clock)) ++clockOnly;
    before = std::move(after);
  }
  EXPECT_GE(clockOnly, 2);

  kill(monitor_.pid, SIGTERM);
  EXPECT_EQ(Ended(), 0) << Output();
  EXPECT_EQ(Settings(), std::string(kPlace) + "Height=4830\nWidth=5595\nOnTop=-1\n");
}

// Through XWayland the window is asked to go to the file's place, and weston
// puts it where it likes: never moved by the user, the place stays as read.
// Whether the monitor is asked to end or the compositor goes, it saves.
TEST_F(MonitorOnWeston, APlaceNeverGivenIsNeverWrittenAndLosingTheCompositorSaves) {
  struct Ending {
    const char* name;
    bool withX11;
    bool compositorEnds;
  };
  for (const Ending ending : {Ending{"XWayland, SIGTERM", true, false}, Ending{"XWayland, compositor ends", true, true},
                              Ending{"natively, compositor ends", false, true}}) {
    SCOPED_TRACE(ending.name);
    StartWeston(ending.withX11);
    if (IsSkipped()) return;
    StartMonitor(kPlace, ending.withX11);
    ASSERT_TRUE(WaitForWindow(kCompactWidth, kCompactHeight)) << Output();
    const std::string display = ending.withX11 ? weston_->x11Display() : weston_->socket();
    if (ending.compositorEnds) {
      weston_->End();
      EXPECT_EQ(Ended(), 1) << Output();
      EXPECT_NE(Output().find("tarnwick: lost the connection to the display " + display + "\n"), std::string::npos)
          << Output();
    } else {
      kill(monitor_.pid, SIGTERM);
      EXPECT_EQ(Ended(), 0) << Output();
    }
    EXPECT_EQ(Settings(), std::string(kPlace) + "Height=2940\nWidth=3645\nOnTop=0\n");
  }
}

// sway floats the fixed-size window; the tests' pointer presses its "E"/"C"
// button (its middle, 149, 12 in both layouts), and sway's own close ends it
// as "X" does. The place, never known, stays as the file had it.
TEST(MonitorOnSway, EAndCChangeTheSizeAndTheCompositorsCloseSaves) {
  std::string missing;
  if (!HasTools({"sway", "swaymsg", "python3"}, missing) || std::string(kPointer).empty())
    GTEST_SKIP() << "needs " << (missing.empty() ? "the tests' pointer (libwayland-dev)" : missing)
                 << " (scripts/ensure-deps.sh test installs them)";
  SwaySession sway;
  ASSERT_TRUE(sway.why().empty()) << sway.why();
  TempFolder folder;
  const std::string settings = folder.path() + "/Tarnwick.ini";
  std::ofstream(settings) << kPlace;
  Child monitor =
      Spawn({kMonitor, "--settings", settings}, sway.ProgramEnvironment(folder.path()), folder.path() + "/monitor.log");
  const auto output = [&] { return ReadFile(folder.path() + "/monitor.log"); };
  const auto showsAt = [&](int width, int height) {
    return Eventually(
        [&] {
          const auto window = sway.Window("org.tarnwick.Tarnwick95");
          return window && window->width == width && window->height == height;
        },
        15s);
  };
  ASSERT_TRUE(showsAt(kCompactWidth, kCompactHeight)) << output();
  for (const auto& [width, height] : {std::pair{kFullWidth, kFullHeight}, std::pair{kCompactWidth, kCompactHeight},
                                      std::pair{kFullWidth, kFullHeight}}) {
    const auto window = sway.Window("org.tarnwick.Tarnwick95");
    ASSERT_TRUE(window);
    const Result click = sway.Pointer(
        kPointer, {"move:" + std::to_string(window->x + 149) + "," + std::to_string(window->y + 12), "press", "release"});
    ASSERT_EQ(click.status, 0) << click.output;
    EXPECT_TRUE(showsAt(width, height)) << output();
  }
  ASSERT_EQ(sway.Message({"[app_id=org.tarnwick.Tarnwick95]", "kill"}).status, 0);
  EXPECT_EQ(WaitFor(monitor, 30s), 0) << output();
  EXPECT_EQ(ReadFile(settings), std::string(kPlace) + "Height=4830\nWidth=5595\nOnTop=0\n");
}

}  // namespace
}  // namespace desktop_test
