/*
 * Checks both pictures of the sign's characters, with and without grey unlit dots, pixel by pixel
 * against the model's glyph rows. The parameterised tests run once per version and between them
 * cover the cells, the spare dot column at the right and the last pixel row. The plain tests
 * compare the two versions with each other and check the lookup from a character code to the
 * corner of its cell.
 */
#include <gtest/gtest.h>

#include "msgdisplay/CharacterSet.h"
#include "SignModel.h"

using msgdisplay::CharacterSet;
using namespace signmodel;

namespace {

class BothVersions : public testing::TestWithParam<bool> {
 protected:
  bool grid() const { return GetParam(); }
  const platform::Image& set() const { return grid() ? CharacterSet::Grid() : CharacterSet::NoGrid(); }
};

TEST_P(BothVersions, CellsMatchTheGlyphRows) {
  // 19 cells of 18 pixels plus 3 spare columns make 345; 5 rows of 27 plus one spare pixel row
  // make 136.
  ASSERT_EQ(set().Width(), 345);
  ASSERT_EQ(set().Height(), 136);
  for (const ModelGlyph& glyph : kModelGlyphs) {
    const auto [cx, cy] = CellOf(glyph.ch);
    for (int py = 0; py < 27; ++py) {
      for (int px = 0; px < 18; ++px) {
        ASSERT_EQ(set().Pixel(cx + px, cy + py), CellPixel(glyph, px, py, grid()))
            << "'" << glyph.ch << "' at cell pixel (" << px << ", " << py << ")";
      }
    }
  }
}

// Scrolling reads one dot column past the last cell of a row.
TEST_P(BothVersions, SpareColumnAndLastRowAreUnlit) {
  for (int y = 0; y < 135; ++y) {
    for (int x = 342; x < 345; ++x) ASSERT_EQ(set().Pixel(x, y), UnlitPixel(x - 342, y % 3, grid())) << x << ", " << y;
  }
  for (int x = 0; x < 345; ++x) ASSERT_EQ(set().Pixel(x, 135), kBlack) << x;
}

INSTANTIATE_TEST_SUITE_P(CharacterSet, BothVersions, testing::Bool(),
                         [](const auto& p) { return p.param ? "Grid" : "NoGrid"; });

// The versions differ only in the unlit dots: grey in one, black in the other.
TEST(CharacterSet, VersionsDifferOnlyInUnlitDots) {
  const platform::Image& grid = CharacterSet::Grid();
  const platform::Image& noGrid = CharacterSet::NoGrid();
  for (int y = 0; y < 136; ++y) {
    for (int x = 0; x < 345; ++x) {
      const Colour g = grid.Pixel(x, y), n = noGrid.Pixel(x, y);
      ASSERT_TRUE(g == kWhite || g == kGrey || g == kBlack) << x << ", " << y;
      ASSERT_EQ(n, g == kGrey ? kBlack : g) << x << ", " << y;
    }
  }
}

TEST(CharacterSet, LocateCharacterFindsTheCell) {
  struct Case {
    int code;
    int x, y;
  };
  // Cells count from the space, 19 to a row: '3' is 51 - 32 = 19, so row 1, column 0, at (0, 27);
  // '~' is 94 = 4 * 19 + 18, at (324, 108).
  const Case cases[] = {
      {' ', 0, 0},    {'0', 288, 0},  {'2', 324, 0},   {'3', 0, 27},    {'A', 252, 27},  {'E', 324, 27},
      {'F', 0, 54},   {'X', 324, 54}, {'Y', 0, 81},    {'a', 144, 81},  {'k', 324, 81},  {'l', 0, 108},
      {'~', 324, 108},
      // No cell of their own: the blank space cell.
      {0, 0, 0},      {31, 0, 0},     {127, 0, 0},     {0xE9, 0, 0},    {-5, 0, 0},      {0x20AC, 0, 0},
  };
  for (const Case& c : cases) {
    const CharacterSet::Cell cell = CharacterSet::LocateCharacter(c.code);
    EXPECT_EQ(cell.nX, c.x) << c.code;
    EXPECT_EQ(cell.nY, c.y) << c.code;
  }
}

}  // namespace
