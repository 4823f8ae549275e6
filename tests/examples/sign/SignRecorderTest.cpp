#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "examples/sign/SignRecorder.h"
#include "tests/msgdisplay/SignFixture.h"
#include "tests/support/DecodedAnimation.h"
#include "tests/support/LiveHeap.h"

using automation::Variant;

namespace {

class Recording : public signmodel::SignTest, public testing::WithParamInterface<const char*> {
 protected:
  Recording() {
    std::string pattern = testing::TempDir() + "recording.XXXXXX";
    folder = mkdtemp(pattern.data());
    path = folder + "/sign" + GetParam();
  }
  ~Recording() override {
    unlink(path.c_str());
    rmdir(folder.c_str());
  }
  std::string folder, path;
};

// A timed pause lets the scroll timer tick on unheard: the picture stands, so
// the frame before the pause lasts until the first tick after it, and the
// scroll goes on from the column where it stood.
TEST_P(Recording, TimedPauseIsOneFrameLastingThePause) {
  display->Interval(30);
  Attach();
  display->Caption("AB");
  std::vector<platform::Image> unpaused;
  for (int k = 0; k < 7; ++k) {
    unpaused.push_back(Shown());
    Tick();
  }
  display->Caption("AB");  // from the start again, on a cleared display

  const std::int64_t start = scheduler.Now();
  SignRecorder recorder(*box, scheduler, path);
  for (int k = 0; k < 3; ++k) recorder.Step();
  display->Pause(Variant(std::int16_t{1}));  // at 90 ms: the count ends at 1090, the next tick heard is at 1110
  while (scheduler.Now() < start + 1110 + 2 * 30) recorder.Step();
  recorder.Finish(*scheduler.NextDue());

  const decoded::Animation animation = decoded::Read(path);
  const int delays[] = {30, 30, 30, 1020, 30, 30, 30};
  ASSERT_EQ(animation.frames.size(), 7u);
  for (int k = 0; k < 7; ++k) {
    EXPECT_TRUE(animation.frames[k].picture == unpaused[k]) << "frame " << k;
    EXPECT_EQ(animation.frames[k].delayMs, delays[k]) << "frame " << k;
  }
}

// A 1000-character caption passing through 115 columns is 6000 ticks, each
// moving the whole width: what the recording holds must not grow with them.
TEST_P(Recording, LongScrollIsStreamedNotHeld) {
  std::string caption;
  while (caption.size() < 1000) caption += "Tarnwick 95 message sign, ";
  caption.resize(1000);
  display->Interval(30);
  Attach(345);
  display->Caption(caption);

  const int width = box->PersistentImage().Width(), height = box->PersistentImage().Height();
  const std::size_t rawFrame = static_cast<std::size_t>(width) * height * 4;
  SignRecorder recorder(*box, scheduler, path);
  for (int k = 0; k < 600; ++k) recorder.Step();
  const std::size_t early = test_support::LiveHeapBytes();
  for (int k = 600; k < 6000; ++k) recorder.Step();
  const std::size_t late = test_support::LiveHeapBytes();
  recorder.Finish(*scheduler.NextDue());

  const std::size_t growth = late > early ? late - early : 0;
  const std::size_t heldRaw = 5400 * rawFrame;  // what holding the frames would cost
  // A GIF goes to the file frame by frame; libwebp keeps each compressed
  // frame until the file is assembled, a small fraction of the raw pictures.
  const std::size_t bound = std::string(GetParam()) == ".gif" ? 64 * 1024 : heldRaw / 20;
  EXPECT_LT(growth, bound) << "grew by " << growth << " bytes over 5400 frames of " << rawFrame << " bytes";

  const decoded::Animation animation = decoded::Read(path);
  ASSERT_EQ(animation.frames.size(), 6001u);
  EXPECT_TRUE(animation.frames.back().picture == Shown());
  EXPECT_EQ(animation.TotalMs(), 6001 * 30);
}

INSTANTIATE_TEST_SUITE_P(Formats, Recording, testing::Values(".gif", ".webp"),
                         [](const testing::TestParamInfo<const char*>& param) { return std::string(param.param + 1); });

}  // namespace
