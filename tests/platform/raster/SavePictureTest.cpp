// SavePicture and LoadPicture: round trips, and failures that leave no file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "automation/AutomationError.h"
#include "platform/raster/Image.h"
#include "platform/raster/SavePicture.h"
#include "tests/support/ErrorOf.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a new directory of its own and removes it with its contents afterwards, so a
// test can compare the complete listing and notice a stray file.
class SavePictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarnwick-raster-XXXXXX").string();
    // mkdtemp replaces the six X's in the buffer itself, so it needs writable characters, and
    // `pattern` holds the real name only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  // Names come from the top level only; what lies inside a subfolder does not show here.
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_)) names.insert(entry.path().filename().string());
    return names;
  }

  fs::path directory_;
};

// The factors keep each channel within a byte: at most 6 * 37 = 222 and 4 * 51 = 204, and at least
// 255 - 24 = 231. Every pixel differs, so swapped rows, columns or channels show. Seven pixels are
// 21 bytes at 24 bits, so a BMP row also needs padding.
Image Sample() {
  Image image(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) image.SetPixel(x, y, Rgb(static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 51), static_cast<std::uint8_t>(255 - x * y)));
  return image;
}

TEST_F(SavePictureTest, RoundTripsThroughPngAndBmp) {
  const Image image = Sample();
  for (const char* name : {"picture.png", "picture.bmp", "PICTURE.BMP", "no-extension"}) {
    SCOPED_TRACE(name);
    const std::string path = (directory_ / name).string();
    SavePicture(image, path);
    EXPECT_EQ(LoadPicture(path), image);
  }
  // The exact set also shows that saving left no additional file behind.
  EXPECT_EQ(Listing(), (std::set<std::string>{"picture.png", "picture.bmp", "PICTURE.BMP", "no-extension"}));

  // The BMP is the 24-bit kind; the PNG carries its signature.
  std::ifstream bmp(directory_ / "picture.bmp", std::ios::binary);
  // Thirty bytes reach just past the bit count, which a BMP stores at offsets 28 and 29 with the
  // low byte first.
  unsigned char header[30] = {};
  bmp.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_EQ(header[0], 'B');
  EXPECT_EQ(header[1], 'M');
  EXPECT_EQ(header[28] | (header[29] << 8), 24);
  std::ifstream png(directory_ / "no-extension", std::ios::binary);
  char signature[4] = {};
  png.read(signature, 4);
  // The first signature byte is not a letter, so the comparison starts at the second.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(SavePictureTest, ReplacesAnExistingFile) {
  const std::string path = (directory_ / "picture.png").string();
  // The first picture has another size and colour, so anything left of it would make the
  // comparison below fail.
  SavePicture(Image(3, 3, 0x000000FF), path);
  SavePicture(Sample(), path);
  EXPECT_EQ(LoadPicture(path), Sample());
  EXPECT_EQ(Listing(), std::set<std::string>{"picture.png"});
}

TEST_F(SavePictureTest, UnwritablePathRaises75AndLeavesNothing) {
  fs::create_directory(directory_ / "taken.png");
  const std::string cases[] = {
      (directory_ / "missing" / "picture.png").string(),  // no such folder
      (directory_ / "taken.png").string(),                // a folder in the way
  };
  const std::set<std::string> before = Listing();
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(test_support::ErrorOf([&] { SavePicture(Sample(), path); }), automation::RuntimeError::kPathFileAccess);
    EXPECT_EQ(Listing(), before);
    // Listing does not look into folders, so a file left inside this one has to be looked for
    // separately.
    EXPECT_TRUE(fs::is_empty(directory_ / "taken.png"));
  }
}

// PNG holds no side longer than a million pixels: such a picture is refused
// as too large, naming the size, before any file is made; BMP takes it.
TEST_F(SavePictureTest, APngPastItsLargestSideIsRefusedAsALimit) {
  // One pixel past the limit on one side only, which keeps the picture small in memory.
  const Image wide(1000001, 1);
  const std::string path = (directory_ / "wide.png").string();
  // Stays empty if nothing is thrown, so the comparison below fails in that case too.
  std::string refusal;
  try {
    SavePicture(wide, path);
  } catch (const automation::AutomationError& error) {
    refusal = std::to_string(error.Number()) + " " + error.Description();
  }
  EXPECT_EQ(refusal, "5 Invalid procedure call or argument (" + path +
                         ": a PNG picture is at most 1000000 x 1000000 pixels, and this one is 1000001 x 1)");
  EXPECT_TRUE(Listing().empty());
  SavePicture(wide, (directory_ / "wide.bmp").string());
  EXPECT_EQ(LoadPicture((directory_ / "wide.bmp").string()), wide);
}

TEST_F(SavePictureTest, LoadFailuresRaise53And481) {
  EXPECT_EQ(test_support::ErrorOf([&] { LoadPicture((directory_ / "absent.png").string()); }),
            automation::RuntimeError::kFileNotFound);
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // LoadPicture opens it.
  std::ofstream(directory_ / "garbage.png") << "not a picture";
  EXPECT_EQ(test_support::ErrorOf([&] { LoadPicture((directory_ / "garbage.png").string()); }),
            automation::RuntimeError::kInvalidPicture);
}

}  // namespace
}  // namespace platform
