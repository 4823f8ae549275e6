#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "platform/picture/AnimatedPictureWriter.h"
#include "platform/raster/Image.h"
#include "tests/support/DecodedAnimation.h"
#include "tests/support/ErrorOf.h"

using platform::AnimatedPictureWriter;
using platform::Image;
using platform::Rgb;

namespace {

constexpr platform::Colour kBack = Rgb(0, 0, 128), kGrey = Rgb(192, 192, 192), kRed = Rgb(255, 0, 0);

// The parameter is the file extension, dot included, and through the file name it also selects the
// format.
class Writer : public testing::TestWithParam<const char*> {
 protected:
  Writer() {
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable string.
    std::string pattern = testing::TempDir() + "animation.XXXXXX";
    folder = mkdtemp(pattern.data());
  }
  ~Writer() override {
    // rmdir removes only an empty folder, so the files must go first.
    for (const std::string& name : Names()) unlink((folder + "/" + name).c_str());
    rmdir(folder.c_str());
  }
  std::string File(const std::string& stem = "a") const { return folder + "/" + stem + GetParam(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
      while (const dirent* entry = readdir(dir)) {
        // Skips "." and "..", along with any other name that starts with a dot.
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
      }
      closedir(dir);
    }
    return names;
  }
  bool IsGif() const { return std::string(GetParam()) == ".gif"; }

  // A 30 x 12 picture: background with a grey band, and what a case adds.
  static Image Picture() {
    Image picture(30, 12, kBack);
    picture.FillRect(0, 9, 30, 3, kGrey);
    return picture;
  }

  std::string folder;
};

// Each frame read back as the viewer shows it; what the file stored for it is
// only what changed; GIF hundredths carry their rounding error along.
TEST_P(Writer, FramesComeBackExactlyWithTheirDelays) {
  std::vector<Image> pictures(4, Picture());
  pictures[1].FillRect(4, 3, 3, 2, kRed);  // a colour the first picture lacks
  // pictures[2] is the first again: only colours of the first picture
  for (int x = 0; x < 20; ++x) {  // more colours than a small map holds
    // Together the two rows add 40 different colours at x 5 to 24 and y 6 to 7, which gives the
    // last rectangle in changes.
    pictures[3].SetPixel(5 + x, 6, Rgb(static_cast<std::uint8_t>(10 * x), 100, 50));
    pictures[3].SetPixel(5 + x, 7, Rgb(200, static_cast<std::uint8_t>(10 * x), 50));
  }
  // The first start is not 0, so times must be taken relative to it. The durations are the gaps,
  // the last being 1220 - 1100 = 120.
  const std::int64_t starts[] = {1000, 1033, 1066, 1100}, end = 1220;
  const int durations[] = {33, 33, 34, 120};
  // Each end is rounded from the time elapsed since the start, and the delay is the difference of
  // two rounded ends: 66 ms becomes 70, and 70 - 30 = 40. Rounding each 33 or 34 by itself would
  // give 30 three times and lose 10 ms.
  const int gifDelays[] = {30, 40, 30, 120};  // ends at 30, 70, 100, 220 ms
  // The third rectangle equals the second because going back to the first picture means painting
  // over the red area.
  const decoded::Rect changes[] = {{0, 0, 30, 12}, {4, 3, 3, 2}, {4, 3, 3, 2}, {5, 6, 20, 2}};

  AnimatedPictureWriter writer(File(), 30, 12);
  for (int i = 0; i < 4; ++i) writer.AddFrame(pictures[i], starts[i]);
  writer.Finish(end);
  EXPECT_EQ(writer.FramesWritten(), 4);

  const decoded::Animation animation = decoded::Read(File());
  EXPECT_EQ(animation.width, 30);
  EXPECT_EQ(animation.height, 12);
  EXPECT_EQ(animation.loops, 0) << "loops for ever";
  ASSERT_EQ(animation.frames.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const decoded::Frame& frame = animation.frames[i];
    EXPECT_TRUE(frame.picture == pictures[i]) << "frame " << i;
    EXPECT_EQ(frame.delayMs, IsGif() ? gifDelays[i] : durations[i]) << "frame " << i;
    const decoded::Rect& stored = frame.stored;
    const decoded::Rect& change = changes[i];
    if (IsGif()) {
      EXPECT_EQ(stored, change) << "frame " << i;
    } else {  // WebP places sub-frames at even offsets, so it may take a pixel more
      EXPECT_LE(stored.x, change.x);
      EXPECT_LE(stored.y, change.y);
      EXPECT_GE(stored.x + stored.width, change.x + change.width);
      EXPECT_GE(stored.y + stored.height, change.y + change.height);
      // A change at x 5 with width 20 has to start at 4 in WebP, which makes it 21 wide.
      EXPECT_LE(stored.width, change.width + 1) << "frame " << i;
      EXPECT_LE(stored.height, change.height + 1) << "frame " << i;
    }
  }
}

// The second a adds no frame, so the first lasts from 0 to 200. b and c both start at 200, which
// would leave b no time at all, so only c is stored. d runs from 300 to the end at 400 in the same
// way as a.
TEST_P(Writer, EqualFramesLengthenAndSameTimeFramesReplace) {
  Image a = Picture(), b = Picture(), c = Picture(), d = Picture();
  b.SetPixel(1, 1, kRed);
  c.SetPixel(2, 2, kRed);
  d.SetPixel(3, 3, kGrey);
  AnimatedPictureWriter writer(File(), 30, 12);
  writer.AddFrame(a, 0);
  writer.AddFrame(a, 100);
  writer.AddFrame(b, 200);
  writer.AddFrame(c, 200);
  writer.AddFrame(d, 300);
  writer.AddFrame(d, 350);
  writer.Finish(400);

  const decoded::Animation animation = decoded::Read(File());
  ASSERT_EQ(animation.frames.size(), 3u);
  EXPECT_TRUE(animation.frames[0].picture == a);
  EXPECT_TRUE(animation.frames[1].picture == c);
  EXPECT_TRUE(animation.frames[2].picture == d);
  EXPECT_EQ(animation.frames[0].delayMs, 200);
  EXPECT_EQ(animation.frames[1].delayMs, 100);
  EXPECT_EQ(animation.frames[2].delayMs, 100);
}

// Failures leave nothing in the folder: no target, no half-written file.
TEST_P(Writer, FailuresLeaveNothingBehind) {
  const auto failure = [](const std::string& path, int width = 30, int height = 12) {
    try {
      AnimatedPictureWriter writer(path, width, height);
    } catch (const automation::AutomationError& error) {
      return std::to_string(error.Number()) + " " + error.Description();
    }
    return std::string();
  };
  EXPECT_EQ(failure(folder + "/a.png"),
            "5 Invalid procedure call or argument (" + folder + "/a.png: an animated picture is written as one of .gif, .webp)");
  EXPECT_EQ(failure(folder + "/missing/a" + GetParam()),
            "75 Path/File access error (" + folder + "/missing/a" + GetParam() + ": No such file or directory)");
  // A picture larger than the format holds is refused before any file is
  // made, naming the limit and the size, whichever side is too long.
  const int largest = IsGif() ? 65535 : 16383;
  const std::string format = IsGif() ? "a GIF" : "a WebP";
  const std::string limit = std::to_string(largest) + " x " + std::to_string(largest);
  EXPECT_EQ(failure(File(), largest + 1, 2), "5 Invalid procedure call or argument (" + File() + ": " + format +
                                                 " animation is at most " + limit + " pixels, and this picture is " +
                                                 std::to_string(largest + 1) + " x 2)");
  EXPECT_EQ(failure(File(), 1, largest + 1).substr(0, 2), "5 ");
  EXPECT_EQ(AnimatedPictureWriter::SizeRefusal(*AnimatedPictureWriter::FormatOf(File()), largest, 1), std::nullopt);
  {
    AnimatedPictureWriter unfinished(File(), 30, 12);
    unfinished.AddFrame(Picture(), 0);
    unfinished.AddFrame(Image(30, 12, kRed), 10);
  }
  EXPECT_EQ(Names(), std::vector<std::string>());
}

// The old file is replaced as a settings file is: through a link, which
// stays, keeping its permissions, and only by Finish. A directory at the path
// is refused before any frame.
TEST_P(Writer, ReplacesTheFileALinkNamesAndKeepsItsMode) {
  const std::string target = File("old");
  { std::ofstream(target) << "old"; }
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_EQ(symlink(("old" + std::string(GetParam())).c_str(), File().c_str()), 0);
  const auto contents = [](const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
  };
  {
    AnimatedPictureWriter unfinished(File(), 30, 12);
    unfinished.AddFrame(Picture(), 0);
  }
  EXPECT_EQ(contents(target), "old");
  AnimatedPictureWriter writer(File(), 30, 12);
  writer.AddFrame(Picture(), 0);
  EXPECT_EQ(contents(target), "old") << "replaced only when finished";
  writer.Finish(100);
  EXPECT_EQ(decoded::Read(target).frames.size(), 1u);
  struct stat info {};
  ASSERT_EQ(lstat(File().c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Names().size(), 2u) << "no temporary file is left";

  const std::string directory = File("d");
  ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
  EXPECT_EQ(test_support::ErrorOf([&] { AnimatedPictureWriter refused(directory, 30, 12); }), 75);
  rmdir(directory.c_str());
}

// Adding 1 skips the dot, which a test name may not contain: ".gif" becomes "gif".
INSTANTIATE_TEST_SUITE_P(Formats, Writer, testing::Values(".gif", ".webp"),
                         [](const testing::TestParamInfo<const char*>& param) { return std::string(param.param + 1); });

TEST(WriterFormat, ChosenByExtensionInAnyCase) {
  using platform::AnimationFormat;
  EXPECT_EQ(AnimatedPictureWriter::FormatOf("sign.gif"), AnimationFormat::Gif);
  EXPECT_EQ(AnimatedPictureWriter::FormatOf("docs/SIGN.GIF"), AnimationFormat::Gif);
  EXPECT_EQ(AnimatedPictureWriter::FormatOf("sign.WebP"), AnimationFormat::WebP);
  EXPECT_EQ(AnimatedPictureWriter::FormatOf("sign.png"), std::nullopt);
  // Without a dot the text is a plain file name and not an extension.
  EXPECT_EQ(AnimatedPictureWriter::FormatOf("gif"), std::nullopt);
}

// A minute written is a minute played: delays are rounded with the error
// carried on, and a frame that would last under 2 hundredths (which players
// stretch) is merged into the next, whose picture shows for both. So every
// frame but the last lasts 2 hundredths or more, each frame ends where some
// picture written ends (rounded), showing that picture, and the total is
// exact. A delay longer than its field holds is split.
TEST(GifDelays, ShortFramesMergeIntoTheNextAndAllAddUp) {
  std::string pattern = testing::TempDir() + "delays.XXXXXX";
  const std::string folder = mkdtemp(pattern.data());
  const std::string path = folder + "/d.gif";
  std::vector<Image> pictures;
  std::vector<std::int64_t> ends;  // when each picture given stops showing
  const int steps[] = {16, 3, 4, 2, 1, 16, 30, 7, 9, 14, 16, 5, 5, 5, 5, 16};
  {
    AnimatedPictureWriter writer(path, 4, 4);
    std::int64_t at = 0;
    for (int i = 0; i < 64; ++i) {
      Image picture(4, 4, kBack);
      picture.SetPixel(i % 4, (i / 4) % 4, Rgb(static_cast<std::uint8_t>(i), 200, 0));
      writer.AddFrame(picture, at);
      pictures.push_back(picture);
      at += steps[i % 16];
      ends.push_back(at);
    }
    Image light(4, 4, kGrey);
    writer.AddFrame(light, at);
    pictures.push_back(light);
    ends.push_back(at + 700'000);
    writer.Finish(ends.back());
  }
  const decoded::Animation animation = decoded::ReadGif(path);
  ASSERT_GE(animation.frames.size(), 3u);
  EXPECT_LT(animation.frames.size(), 64u) << "short frames are merged";
  std::int64_t shownUntil = 0;
  std::size_t source = 0;
  for (std::size_t i = 0; i + 2 < animation.frames.size(); ++i) {
    const decoded::Frame& frame = animation.frames[i];
    EXPECT_GE(frame.delayMs, 20) << "frame " << i;
    shownUntil += frame.delayMs;
    while (source < ends.size() && (ends[source] + 5) / 10 * 10 < shownUntil) ++source;
    ASSERT_LT(source, ends.size());
    EXPECT_EQ((ends[source] + 5) / 10 * 10, shownUntil) << "frame " << i << " ends where a picture ends";
    EXPECT_TRUE(frame.picture == pictures[source]) << "frame " << i << " shows picture " << source;
  }
  const std::size_t n = animation.frames.size();
  EXPECT_EQ(animation.frames[n - 2].delayMs, 655'350);
  EXPECT_EQ(animation.frames[n - 1].delayMs, 700'000 - 655'350);
  EXPECT_TRUE(animation.frames[n - 1].picture == pictures.back());
  EXPECT_EQ(animation.TotalMs(), (ends.back() + 5) / 10 * 10);
  unlink(path.c_str());
  rmdir(folder.c_str());
}

// WebP counts frame times in 32-bit milliseconds: a frame past that is
// refused as a limit, not as a file error, and the file is not left.
TEST(WebPClock, AFrameBeyondItsReachIsRefused) {
  std::string pattern = testing::TempDir() + "clock.XXXXXX";
  const std::string folder = mkdtemp(pattern.data());
  const std::string path = folder + "/c.webp";
  Image light(4, 4, kGrey), dark(4, 4, kBack);
  std::string refusal;
  try {
    AnimatedPictureWriter writer(path, 4, 4);
    writer.AddFrame(light, 0);
    writer.AddFrame(dark, AnimatedPictureWriter::kLongestWebPMs + 1);
    writer.AddFrame(light, AnimatedPictureWriter::kLongestWebPMs + 2);
  } catch (const automation::AutomationError& error) {
    refusal = std::to_string(error.Number()) + " " + error.Description();
  }
  EXPECT_NE(refusal.find("5 Invalid procedure call"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("at most 2147483647 ms"), std::string::npos) << refusal;
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  rmdir(folder.c_str());
}

// A WebP frame lasts at most 16,777,215 ms: a picture shown longer plays as
// long as it was written, split over frames of the same picture.
TEST(WebPDelays, AFrameLongerThanItsFieldIsSplit) {
  std::string pattern = testing::TempDir() + "long.XXXXXX";
  const std::string folder = mkdtemp(pattern.data());
  const std::string path = folder + "/l.webp";
  Image light(4, 4, kGrey), dark(4, 4, kBack);
  {
    AnimatedPictureWriter writer(path, 4, 4);
    writer.AddFrame(light, 0);
    writer.AddFrame(dark, 40'000'000);
    writer.Finish(40'000'000 + 20'000'000);
  }
  const decoded::Animation animation = decoded::ReadWebP(path);
  std::int64_t lightMs = 0, darkMs = 0;
  for (const auto& frame : animation.frames) {
    EXPECT_LE(frame.delayMs, 16'777'215);
    ASSERT_TRUE(frame.picture == light || frame.picture == dark);
    (frame.picture == light ? lightMs : darkMs) += frame.delayMs;
  }
  EXPECT_EQ(lightMs, 40'000'000);
  EXPECT_EQ(darkMs, 20'000'000);
  unlink(path.c_str());
  rmdir(folder.c_str());
}

// A GIF that starts in one colour (a blank sign) keeps the table's second
// slot for the colour that comes and puts the transparent index past it.
TEST(GifPalette, AOneColourStartTakesTheNextColourIntoItsTable) {
  std::string pattern = testing::TempDir() + "start.XXXXXX";
  const std::string folder = mkdtemp(pattern.data());
  const std::string path = folder + "/s.gif";
  Image blank(12, 6, kBack), lit = blank, moved = blank;
  lit.FillRect(2, 1, 4, 3, kRed);
  moved.FillRect(4, 1, 4, 3, kRed);
  {
    AnimatedPictureWriter writer(path, 12, 6);
    writer.AddFrame(blank, 0);
    writer.AddFrame(lit, 100);
    writer.AddFrame(moved, 200);
    writer.Finish(300);
  }
  const decoded::Animation animation = decoded::ReadGif(path);
  ASSERT_EQ(animation.frames.size(), 3u);
  EXPECT_TRUE(animation.frames[0].picture == blank);
  EXPECT_TRUE(animation.frames[1].picture == lit);
  EXPECT_TRUE(animation.frames[2].picture == moved);
  EXPECT_EQ(animation.frames[2].stored, (decoded::Rect{2, 1, 6, 3}));
  unlink(path.c_str());
  rmdir(folder.c_str());
}

// A palette holds 256 colours: a frame that needs more is refused rather
// than written with colours it does not have.
TEST(GifPalette, MoreThan256ColoursAreRefused) {
  std::string pattern = testing::TempDir() + "palette.XXXXXX";
  const std::string folder = mkdtemp(pattern.data());
  const std::string path = folder + "/p.gif";
  Image many(16, 17);
  // 272 pixels, all of different colours: red wraps at 256, but green then goes from 0 to 1, so
  // pixel 256 is (0, 1, 7) where pixel 0 is (0, 0, 7).
  for (int i = 0; i < 16 * 17; ++i) many.SetPixel(i % 16, i / 16, Rgb(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 256), 7));
  {
    AnimatedPictureWriter writer(path, 16, 17);
    writer.AddFrame(many, 0);
    // Adding the picture raises nothing; the refusal comes from Finish.
    EXPECT_EQ(test_support::ErrorOf([&] { writer.Finish(100); }), 380);
  }
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  // Succeeds only on an empty folder, so it also catches a leftover under some other name.
  EXPECT_EQ(rmdir(folder.c_str()), 0) << "no half-written file left";
}

}  // namespace
