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

// sway has a layer shell: the monitor is a layer of the desktop there, at
// the file's place exactly (Left and Top as its margins), moved by dragging
// its background and resized by "E" and "C" through the tests' pointer.
class MonitorOnSway : public ::testing::Test {
 public:
  void SetUp() override {
    std::string missing;
    if (!HasTools({"sway", "swaymsg", "grim", "wtype"}, missing) || std::string(kPointer).empty())
      GTEST_SKIP() << "needs " << (missing.empty() ? "the tests' pointer (libwayland-dev)" : missing)
                   << " (scripts/ensure-deps.sh test installs them)";
    sway_ = std::make_unique<SwaySession>();
    ASSERT_TRUE(sway_->why().empty()) << sway_->why();
    settings_ = folder_.path() + "/Tarnwick.ini";
  }
  void TearDown() override {
    if (monitor_.pid > 0) WaitFor(monitor_, 0ms);
  }
  void StartMonitor(const std::string& settingsText) {
    if (!settingsText.empty()) std::ofstream(settings_) << settingsText;
    monitor_ = Spawn({kMonitor, "--settings", settings_}, sway_->ProgramEnvironment(folder_.path()),
                     folder_.path() + "/monitor.log");
  }
  // Once the screen shows the monitor alone, where its pixels are.
  std::optional<Box> Shown(int width, int height) {
    std::optional<Box> found;
    Eventually(
        [&] {
          const Box box = BoundsOfAllBut(sway_->Screenshot(), SwaySession::kBackground);
          if (box.width == width && box.height == height) found = box;
          return found.has_value();
        },
        15s);
    return found;
  }
  void Click(int x, int y) {
    const Result pointer =
        sway_->Pointer(kPointer, {"move:" + std::to_string(x) + "," + std::to_string(y), "press", "release"});
    EXPECT_EQ(pointer.status, 0) << pointer.output;
  }
  std::optional<int> Ended() { return WaitFor(monitor_, 30s); }
  std::string Output() const { return ReadFile(folder_.path() + "/monitor.log"); }
  std::string Settings() const { return ReadFile(settings_); }

  std::unique_ptr<SwaySession> sway_;
  TempFolder folder_;
  std::string settings_;
  Child monitor_;
};

// The form's own grey where the top strip of its background shows (20, 4).
constexpr platform::Colour kFormGrey = 0x00C0C0C0;

TEST_F(MonitorOnSway, TheLayerIsAtItsPlaceAndIsDraggedAndResizedAndComesBackThere) {
  StartMonitor("[Tarnwick]\nTop=1500\nLeft=3000\n");
  std::optional<Box> shown = Shown(kCompactWidth, kCompactHeight);
  ASSERT_TRUE(shown) << Output();
  EXPECT_NEAR(shown->x, 200, 1);
  EXPECT_NEAR(shown->y, 100, 1);

  Click(shown->x + 149, shown->y + 12);  // "E"
  shown = Shown(kFullWidth, kFullHeight);
  ASSERT_TRUE(shown) << Output();
  EXPECT_EQ(shown->x, 200);

  // Dragged by (100, 50) in three motions.
  const int fromX = shown->x + 20, fromY = shown->y + 4;
  const Result drag = sway_->Pointer(
      kPointer, {"move:" + std::to_string(fromX) + "," + std::to_string(fromY), "press",
                 "move:" + std::to_string(fromX + 30) + "," + std::to_string(fromY + 10),
                 "move:" + std::to_string(fromX + 70) + "," + std::to_string(fromY + 40),
                 "move:" + std::to_string(fromX + 100) + "," + std::to_string(fromY + 50), "release"});
  ASSERT_EQ(drag.status, 0) << drag.output;
  EXPECT_TRUE(Eventually(
      [&] {
        const Box box = BoundsOfAllBut(sway_->Screenshot(), SwaySession::kBackground);
        return box.x == 300 && box.y == 150;
      },
      15s));

  kill(monitor_.pid, SIGTERM);
  ASSERT_EQ(Ended(), 0) << Output();
  EXPECT_EQ(Settings(), "[Tarnwick]\nTop=2250\nLeft=4500\nHeight=4830\nWidth=5595\nOnTop=0\n");

  StartMonitor("");
  shown = Shown(kFullWidth, kFullHeight);
  ASSERT_TRUE(shown) << Output();
  EXPECT_EQ(shown->x, 300);
  EXPECT_EQ(shown->y, 150);

  // A click gives the layer the keyboard: "C" typed on a virtual keyboard
  // (which exists while wtype runs) presses the button of that letter.
  Child typing = Spawn({"wtype", "-s", "1000", "c", "-s", "500"}, sway_->ProgramEnvironment(folder_.path()),
                       folder_.path() + "/wtype.log");
  Click(shown->x + 20, shown->y + 4);
  EXPECT_EQ(WaitFor(typing, 15s), 0) << ReadFile(folder_.path() + "/wtype.log");
  EXPECT_TRUE(Shown(kCompactWidth, kCompactHeight)) << Output();
  kill(monitor_.pid, SIGTERM);
  EXPECT_EQ(Ended(), 0) << Output();
}

// On an output of scale 2 the layer is drawn at that scale, each of the
// form's pixels a 2 x 2 square, at its place in the layout's pixels. (sway's
// CPU renderer would enlarge a buffer of scale 1 into the same squares: this
// holds the drawing at scale 2 and the place, not that the scale is used.)
TEST_F(MonitorOnSway, AtScaleTwoEachPixelIsASquareAtThePlace) {
  sway_.reset();
  sway_ = std::make_unique<SwaySession>(2);
  ASSERT_TRUE(sway_->why().empty()) << sway_->why();
  StartMonitor("[Tarnwick]\nTop=1500\nLeft=3000\n");
  const std::optional<Box> shown = Shown(2 * kCompactWidth, 2 * kCompactHeight);
  ASSERT_TRUE(shown) << Output();
  EXPECT_NEAR(shown->x, 400, 2);
  EXPECT_NEAR(shown->y, 200, 2);
  const platform::Image screen = sway_->Screenshot();
  int uneven = 0;
  for (int y = 0; y < shown->height; ++y) {
    for (int x = 0; x < shown->width; ++x) {
      const int squareX = shown->x + x / 2 * 2, squareY = shown->y + y / 2 * 2;
      if (screen.Pixel(shown->x + x, shown->y + y) != screen.Pixel(squareX, squareY)) ++uneven;
    }
  }
  EXPECT_EQ(uneven, 0);
  kill(monitor_.pid, SIGTERM);
  EXPECT_EQ(Ended(), 0) << Output();
  EXPECT_EQ(Settings(), "[Tarnwick]\nTop=1500\nLeft=3000\nHeight=2940\nWidth=3645\nOnTop=0\n");
}

// A place on a second output (sway puts it right of the first) is kept
// there: the layer's margins are from that output's corner in the layout.
TEST_F(MonitorOnSway, APlaceOnASecondOutputIsOnThatOutput) {
  ASSERT_EQ(sway_->Message({"create_output"}).status, 0);
  ASSERT_TRUE(Eventually(
      [&] { return sway_->Message({"-t", "get_outputs"}).output.find("HEADLESS-2") != std::string::npos; }, 15s));
  StartMonitor("[Tarnwick]\nTop=1500\nLeft=" + std::to_string((SwaySession::kWidth + 220) * 15) + "\n");
  std::optional<Box> shown;
  EXPECT_TRUE(Eventually(
      [&] {
        const Box box = BoundsOfAllBut(sway_->Screenshot("HEADLESS-2"), SwaySession::kBackground);
        if (box.width == kCompactWidth && box.height == kCompactHeight) shown = box;
        return shown.has_value();
      },
      15s))
      << Output();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->x, 220);
  EXPECT_EQ(shown->y, 100);
  kill(monitor_.pid, SIGTERM);
  EXPECT_EQ(Ended(), 0) << Output();
}

// On top, the layer shows above a window that fills the screen; "F" puts it
// on the desktop under that window.
TEST_F(MonitorOnSway, OAndFPutTheLayerAboveOrUnderTheWindows) {
  std::string missing;
  if (!HasTools({"weston-terminal"}, missing)) GTEST_SKIP() << "needs " << missing << " (weston)";
  StartMonitor("[Tarnwick]\nTop=1500\nLeft=3000\nOnTop=-1\n");
  const std::optional<Box> shown = Shown(kCompactWidth, kCompactHeight);
  ASSERT_TRUE(shown) << Output();
  Environment windowEnvironment = sway_->ProgramEnvironment(folder_.path());
  Child window = Spawn({"weston-terminal"}, windowEnvironment, folder_.path() + "/window.log");
  const auto formShows = [&] { return sway_->Screenshot().Pixel(shown->x + 20, shown->y + 4) == kFormGrey; };
  // sway tiles the window over the whole screen.
  ASSERT_TRUE(Eventually([&] { return sway_->Screenshot().Pixel(1000, 900) != SwaySession::kBackground; }, 15s))
      << ReadFile(folder_.path() + "/window.log");
  EXPECT_TRUE(formShows());

  Click(shown->x + 181, shown->y + 12);  // "F"
  EXPECT_TRUE(Eventually([&] { return !formShows(); }, 15s));

  kill(monitor_.pid, SIGTERM);
  EXPECT_EQ(Ended(), 0) << Output();
  EXPECT_EQ(Settings(), "[Tarnwick]\nTop=1500\nLeft=3000\nOnTop=0\nHeight=2940\nWidth=3645\n");
  kill(window.pid, SIGTERM);
  WaitFor(window, 10s);
}

// A place off the output (a monitor since unplugged) comes back onto it; when
// the compositor goes, the monitor saves and ends with 1.
TEST_F(MonitorOnSway, APlaceOffTheOutputComesBackAndLosingTheCompositorSaves) {
  StartMonitor("[Tarnwick]\nTop=1500\nLeft=90000\n");
  const std::optional<Box> shown = Shown(kCompactWidth, kCompactHeight);
  ASSERT_TRUE(shown) << Output();
  EXPECT_GE(shown->x, 0);
  EXPECT_LE(shown->x + shown->width, SwaySession::kWidth);
  const std::string socket = sway_->socket();
  sway_->End();
  EXPECT_EQ(Ended(), 1) << Output();
  EXPECT_NE(Output().find("tarnwick: lost the connection to the display " + socket + "\n"), std::string::npos)
      << Output();
  EXPECT_EQ(Settings(), "[Tarnwick]\nTop=1500\nLeft=" + std::to_string(shown->x * 15) +
                            "\nHeight=2940\nWidth=3645\nOnTop=0\n");
}

}  // namespace
}  // namespace desktop_test
