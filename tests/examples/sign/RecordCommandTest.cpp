// tarnwick-sign --record, run as a user runs it: the file read back with the
// formats' own decoders, each frame held against --screenshot after the same
// number of ticks, each delay against the sign's timing.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/raster/Image.h"
#include "platform/raster/SavePicture.h"
#include "tests/support/DecodedAnimation.h"

namespace {

struct Outcome {
  int status = -1;
  std::string err, out;
};

std::string Folder() {
  static const std::string folder = [] {
    std::string pattern = testing::TempDir() + "record-command.XXXXXX";
    return std::string(mkdtemp(pattern.data()));
  }();
  return folder;
}

std::string ReadAll(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

Outcome Sign(const std::string& arguments) {
  const std::string out = Folder() + "/out.txt", err = Folder() + "/err.txt";
  const int raw = std::system((std::string(TARNWICK_SIGN) + " " + arguments + " >" + out + " 2>" + err).c_str());
  Outcome run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(err), ReadAll(out)};
  unlink(out.c_str());
  unlink(err.c_str());
  return run;
}

// What --screenshot shows after `ticks` ticks of the same sign.
const platform::Image& Screenshot(const std::string& sign, int ticks) {
  static std::map<std::pair<std::string, int>, platform::Image> taken;
  auto& picture = taken[{sign, ticks}];
  if (picture.Empty()) {
    const std::string path = Folder() + "/shot.png";
    const Outcome run = Sign(sign + " --screenshot " + path + " --ticks " + std::to_string(ticks));
    EXPECT_EQ(run.status, 0) << run.err;
    picture = platform::LoadPicture(path);
    unlink(path.c_str());
  }
  return picture;
}

struct Case {
  const char* name;
  std::string sign;       // the sign's options, as for --screenshot
  std::string recording;  // how long to record
  std::vector<int> ticks;   // frame i shows the screenshot after ticks[i] ticks
  std::vector<int> delays;  // and lasts this long
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<int> Repeat(int value, int count, std::vector<int> then = {}) {
  std::vector<int> values(count, value);
  values.insert(values.end(), then.begin(), then.end());
  return values;
}
std::vector<int> Upto(int last) {
  std::vector<int> values;
  for (int i = 0; i <= last; ++i) values.push_back(i);
  return values;
}

// With --ticks the sign runs as for --screenshot (no notice): a stopped sign
// holds its last picture 2 s. Until finished it runs as in the window and
// ends with the notice, 2 s after finishing; a scroll finishes on the tick
// that would start it over.
const Case kCases[] = {
    {"Scroll", "--caption AB --interval 30", "--ticks 6", Upto(6), Repeat(30, 7)},
    {"Effect3", "--caption AB --effect 3", "--ticks 20", Upto(8), Repeat(100, 8, {100 + 2000})},
    {"Flash", "--caption AB --effect 34 --flash-count 2", "--ticks 20", {0, 1, 2, 3}, {500, 500, 500, 500 + 2000}},
    {"ScrollUntilFinished", "--caption AB --interval 30", "", Upto(12), Repeat(30, 12, {30 + 2000})},
    {"FlashUntilFinished", "--caption AB --effect 34 --flash-count 2", "--until-finished", {0, 1, 2, 3},
     {500, 500, 500, 2000}},
};

class Record : public testing::TestWithParam<std::tuple<Case, const char*>> {};

TEST_P(Record, FramesAreTheScreenshotsAndLastAsTheSignShowsThem) {
  const auto& [c, extension] = GetParam();
  const std::string path = Folder() + "/sign" + extension;
  const Outcome run = Sign(c.sign + " --record " + path + " " + c.recording);
  ASSERT_EQ(run.status, 0) << run.err;
  const decoded::Animation animation = decoded::Read(path);
  unlink(path.c_str());
  EXPECT_EQ(animation.loops, 0);
  ASSERT_EQ(animation.frames.size(), c.ticks.size());
  for (std::size_t i = 0; i < c.ticks.size(); ++i) {
    EXPECT_TRUE(animation.frames[i].picture == Screenshot(c.sign, c.ticks[i])) << "frame " << i;
    EXPECT_EQ(animation.frames[i].delayMs, c.delays[i]) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Signs, Record, testing::Combine(testing::ValuesIn(kCases), testing::Values(".gif", ".webp")),
                         [](const testing::TestParamInfo<std::tuple<Case, const char*>>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" + (std::get<1>(param.param) + 1);
                         });

// Effect 5 steps every millisecond. The WebP keeps every step (each the
// screenshot after as many ticks); the GIF merges a step shorter than 2
// hundredths into the next, so each of its frames but the last lasts 20 ms
// or more, ends where a WebP frame ends (rounded to the hundredth) and shows
// that frame's picture, and both last as long.
TEST(RecordCommand, GifMergesFramesUnderTwoHundredthsIntoTheNext) {
  const std::string sign = "--caption AB --effect 5";
  const std::string gif = Folder() + "/merged.gif", webp = Folder() + "/every.webp";
  for (const std::string& path : {gif, webp}) {
    const Outcome run = Sign(sign + " --record " + path);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  const decoded::Animation every = decoded::Read(webp), merged = decoded::Read(gif);
  unlink(gif.c_str());
  unlink(webp.c_str());
  ASSERT_GT(every.frames.size(), 20u);
  for (std::size_t i = 0; i + 1 < every.frames.size(); ++i) EXPECT_EQ(every.frames[i].delayMs, 1) << "step " << i;
  for (const int tick : {0, 7}) EXPECT_TRUE(every.frames[tick].picture == Screenshot(sign, tick)) << "step " << tick;

  std::vector<std::int64_t> ends;
  for (const decoded::Frame& frame : every.frames) ends.push_back((ends.empty() ? 0 : ends.back()) + frame.delayMs);
  const auto rounded = [](std::int64_t ms) { return (ms + 5) / 10 * 10; };
  ASSERT_GE(merged.frames.size(), 2u);
  EXPECT_LT(merged.frames.size(), every.frames.size() / 10);
  std::int64_t shownUntil = 0;
  std::size_t step = 0;
  for (std::size_t i = 0; i < merged.frames.size(); ++i) {
    const decoded::Frame& frame = merged.frames[i];
    if (i + 1 < merged.frames.size()) {
      EXPECT_GE(frame.delayMs, 20) << "frame " << i;
    }
    shownUntil += frame.delayMs;
    while (step < ends.size() && rounded(ends[step]) < shownUntil) ++step;
    ASSERT_LT(step, ends.size());
    EXPECT_EQ(rounded(ends[step]), shownUntil) << "frame " << i;
    EXPECT_TRUE(frame.picture == every.frames[step].picture) << "frame " << i << " shows step " << step;
  }
  EXPECT_EQ(merged.TotalMs(), rounded(every.TotalMs()));
}

// A refused command line writes nothing.
TEST(RecordCommand, RefusedWithTheReason) {
  const std::string file = Folder() + "/refused";
  struct Refusal {
    std::string arguments;
    int status;
    std::string says;
  };
  const Refusal refusals[] = {
      {"--record " + file + ".png", 2, "cannot record '" + file + ".png': the formats are .gif, .webp"},
      {"--record " + file + ".gif --screenshot " + file + ".png", 2, "--record and --screenshot do not go together"},
      {"--record " + file + ".gif --ticks 3 --until-finished", 2, "--until-finished and --ticks do not go together"},
      {"--until-finished", 2, "--until-finished needs --record"},
      {"--record " + Folder() + "/missing/sign.gif", 1,
       "Path/File access error (" + Folder() + "/missing/sign.gif: No such file or directory)"},
      // 5462 columns are 16386 pixels, 3 more than WebP holds; 5461 fit.
      {"--record " + file + ".webp --columns 5462 --ticks 3", 2,
       "cannot record '" + file + ".webp': a WebP animation is at most 16383 x 16383 pixels, and this picture is "
       "16386 x 28"},
  };
  for (const Refusal& refusal : refusals) {
    const Outcome run = Sign(refusal.arguments);
    EXPECT_EQ(run.status, refusal.status) << refusal.arguments;
    EXPECT_NE(run.err.find(refusal.says), std::string::npos) << run.err;
    EXPECT_NE(access((file + ".png").c_str(), F_OK), 0);
    EXPECT_NE(access((file + ".gif").c_str(), F_OK), 0);
    EXPECT_NE(access((file + ".webp").c_str(), F_OK), 0);
  }
  const Outcome widest = Sign("--record " + file + ".webp --columns 5461 --ticks 3");
  EXPECT_EQ(widest.status, 0) << widest.err;
  EXPECT_EQ(unlink((file + ".webp").c_str()), 0);
}

TEST(RecordCommand, HelpWarnsOfShortDelaysAndTheFormatsLimits) {
  const Outcome run = Sign("--help");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("--record FILE"), std::string::npos);
  EXPECT_NE(run.out.find("GIF delays under 20 ms"), std::string::npos);
  EXPECT_NE(run.out.find("is merged into the next"), std::string::npos);
  EXPECT_NE(run.out.find("A WebP keeps every frame"), std::string::npos);
  EXPECT_NE(run.out.find("WebP recording holds at most 16383 pixels across"), std::string::npos);
  EXPECT_NE(run.out.find("a GIF 65535"), std::string::npos);
}

}  // namespace
