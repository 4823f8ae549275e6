#include <gtest/gtest.h>

#include <map>
#include <string>

#include "lcd/GlyphStrip.h"
#include "tests/lcd/StripModel.h"

using namespace lcd_test;

namespace {

// The model's segment picture must itself hold the published pixel counts.
TEST(GlyphStripModel, SegmentsHoldTheirPixelCounts) {
  std::map<char, int> counts;
  for (std::string_view row : kWideArt) {
    ASSERT_EQ(row.size(), 14u);
    for (char c : row)
      if (c != '.') ++counts[c];
  }
  EXPECT_EQ(counts, (std::map<char, int>{{'a', 24}, {'b', 25}, {'c', 25}, {'d', 24}, {'e', 25}, {'f', 25}, {'g', 20}}));
}

// Every pixel of both bands: wide cell k at column 14k holds the k-th glyph,
// narrow cell k at column 196 + 5k the k-th separator, lit then unlit.
TEST(GlyphStrip, EveryPixelMatchesTheCellTable) {
  const Image strip = lcd::GlyphStrip::Generate();
  ASSERT_EQ(strip.Width(), 226);
  ASSERT_EQ(strip.Height(), 50);
  const std::string wide = "0123456789- AP";
  const std::string narrow = "._:;,'";
  const Colours plain{kStripWhite, kStripBlack, kStripGrey};
  for (bool unlitShown : {true, false}) {
    const int band = unlitShown ? 0 : 25;
    auto check = [&](char glyph, int column) {
      const Image cell = ModelCell(glyph, unlitShown, plain);
      for (int y = 0; y < 25; ++y)
        for (int x = 0; x < cell.Width(); ++x)
          ASSERT_EQ(strip.Pixel(column + x, band + y), cell.Pixel(x, y))
              << "glyph '" << glyph << "' band " << band << " at (" << x << ", " << y << ")";
    };
    for (std::size_t k = 0; k < wide.size(); ++k) check(wide[k], 14 * static_cast<int>(k));
    for (std::size_t k = 0; k < narrow.size(); ++k) check(narrow[k], 196 + 5 * static_cast<int>(k));
  }
}

TEST(GlyphStrip, SharedPictureIsTheGeneratedStrip) {
  EXPECT_EQ(lcd::GlyphStrip::Picture()->GetImage(), lcd::GlyphStrip::Generate());
  EXPECT_EQ(lcd::GlyphStrip::Picture(), lcd::GlyphStrip::Picture());
}

}  // namespace
