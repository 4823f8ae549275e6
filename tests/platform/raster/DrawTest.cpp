// Lines and boxes: both end points and both corners are drawn; clipped; pen width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/raster/Draw.h"
#include "platform/raster/Image.h"

namespace platform {
namespace {

// The tests draw in one ink on plain paper and compare the set of inked positions with an expected
// set, so a missing pixel and a surplus one both fail.
constexpr Colour kPaper = 0x00FFFFFF;
constexpr Colour kInk = 0x000000FF;

using Pixels = std::set<std::pair<int, int>>;

// Only an exact match with the ink counts, so a pixel in some third colour would appear as
// missing.
Pixels Inked(const Image& image) {
  Pixels inked;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (image.Pixel(x, y) == kInk) inked.insert({x, y});
  return inked;
}

// Both corners are included and must come in ascending order; reversed corners would give an empty
// set.
Pixels Rectangle(int x1, int y1, int x2, int y2) {
  Pixels pixels;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) pixels.insert({x, y});
  return pixels;
}

// Two points, read as the ends of a line or as opposite corners of a box.
struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
};

TEST(DrawLine, DrawsBothEndPointsAndOnePixelPerStep) {
  const LineCase cases[] = {
      {"horizontal", 1, 1, 6, 1},     {"horizontal backwards", 6, 2, 1, 2},
      {"vertical", 3, 0, 3, 7},       {"vertical backwards", 4, 7, 4, 0},
      {"diagonal", 0, 0, 5, 5},       {"anti-diagonal", 7, 0, 0, 7},
      {"shallow", 0, 2, 9, 5},        {"steep backwards", 6, 9, 2, 0},
      {"single point", 4, 4, 4, 4},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Image image(10, 10, kPaper);
    DrawLine(image, c.x1, c.y1, c.x2, c.y2, kInk);
    const Pixels inked = Inked(image);
    EXPECT_TRUE(inked.count({c.x1, c.y1}));
    EXPECT_TRUE(inked.count({c.x2, c.y2}));
    // A line takes one pixel for each step of its longer axis, plus the starting one. From (0, 2)
    // to (9, 5) that is max(9, 3) + 1 = 10 pixels.
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(inked.size(), static_cast<std::size_t>(steps + 1));
    // Every pixel lies within half a pixel of the ideal line, across the major axis.
    for (const auto& [x, y] : inked) {
      // The cross product equals the distance from the ideal line along the shorter axis times the
      // length of the longer one, hence the limit of half the steps. In the shallow case pixel (1,
      // 2) gives |3 * 1 - 9 * 0| = 3, below 4.5.
      const double cross = std::abs(double(c.y2 - c.y1) * (x - c.x1) - double(c.x2 - c.x1) * (y - c.y1));
      EXPECT_LE(cross, 0.5 * std::max(steps, 1) + 1e-9) << x << "," << y;
    }
  }
}

TEST(DrawLine, IsClippedToTheImage) {
  Image image(10, 10, kPaper);
  // Clipping must not shift the path: the visible part is still the exact diagonal.
  DrawLine(image, -5, -5, 20, 20, kInk);
  Pixels diagonal;
  for (int i = 0; i < 10; ++i) diagonal.insert({i, i});
  EXPECT_EQ(Inked(image), diagonal);

  Image far(10, 10, kPaper);
  DrawLine(far, -2000000000, 5, 2000000000, 5, kInk);  // must not walk four billion steps
  EXPECT_EQ(Inked(far), Rectangle(0, 5, 9, 5));
  Image outside(10, 10, kPaper);
  // This line crosses column 0 about a billion rows below the image, so its bounding box covers
  // the image although the line misses it.
  DrawLine(outside, -2000000000, -7, 2000000000, 2000000000, kInk);
  DrawLine(outside, 20, 0, 30, 9, kInk);
  DrawLine(outside, 12, 3, 12, 3, kInk);
  EXPECT_TRUE(Inked(outside).empty());
}

// Every step of the path with the pen's square round it, as the rule says:
// along the longer axis one pixel a step, across it the share of the step
// rounded half up; then kept to the image.
Pixels ModelLine(int x1, int y1, int x2, int y2, int width, int imageWidth, int imageHeight) {
  const long long dx = x2 - x1, dy = y2 - y1;
  const long long steps = std::max(std::llabs(dx), std::llabs(dy));
  const int before = (width - 1) / 2, after = width / 2;
  Pixels pixels;
  for (long long k = 0; k <= steps; ++k) {
    // k * d / steps rounded half up, for either sign of d.
    const auto share = [&](long long d) {
      const long long twice = 2 * k * std::llabs(d) + steps;
      const long long rounded = steps == 0 ? 0 : twice / (2 * steps);
      return d < 0 ? -rounded : rounded;
    };
    const long long px = std::llabs(dx) >= std::llabs(dy) ? x1 + (dx < 0 ? -k : k) : x1 + share(dx);
    const long long py = std::llabs(dx) >= std::llabs(dy) ? y1 + share(dy) : y1 + (dy < 0 ? -k : k);
    for (long long y = py - before; y <= py + after; ++y)
      for (long long x = px - before; x <= px + after; ++x)
        if (x >= 0 && y >= 0 && x < imageWidth && y < imageHeight) pixels.insert({static_cast<int>(x), static_cast<int>(y)});
  }
  return pixels;
}

// Lines that start, end or pass beside the image, on every side: what is
// left out of the walk along either axis is only what the image does not hold.
TEST(DrawLine, AClippedLineInksWhatTheWholeLineInksOnTheImage) {
  std::srand(95);
  for (int i = 0; i < 4000; ++i) {
    const int x1 = std::rand() % 90 - 35, y1 = std::rand() % 80 - 35;
    const int x2 = std::rand() % 90 - 35, y2 = std::rand() % 80 - 35;
    const int width = 1 + std::rand() % 4;
    Image image(20, 15, kPaper);
    DrawLine(image, x1, y1, x2, y2, kInk, width);
    ASSERT_EQ(Inked(image), ModelLine(x1, y1, x2, y2, width, 20, 15))
        << "(" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ") width " << width;
  }
}

TEST(DrawLine, WidePenIsASquareCentredOnThePath) {
  Image image(12, 12, kPaper);
  // Width 3 reaches one pixel to each side, also beyond the ends: columns 2 to 6 become 1 to 7.
  DrawLine(image, 2, 5, 6, 5, kInk, 3);
  EXPECT_EQ(Inked(image), Rectangle(1, 4, 7, 6));
  Image even(12, 12, kPaper);
  // An even width has no middle pixel, and the extra one goes right and down: column 3 becomes 3
  // and 4, and the last row 8 becomes 9.
  DrawLine(even, 3, 2, 3, 8, kInk, 2);
  EXPECT_EQ(Inked(even), Rectangle(3, 2, 4, 9));
  Image thin(12, 12, kPaper);
  // Width 0 draws like width 1.
  DrawLine(thin, 3, 2, 3, 8, kInk, 0);
  EXPECT_EQ(Inked(thin), Rectangle(3, 2, 3, 8));
}

TEST(DrawBox, OutlineCoversBothCorners) {
  for (const LineCase& c : {LineCase{"corners in order", 1, 2, 6, 5}, LineCase{"corners reversed", 6, 5, 1, 2}}) {
    SCOPED_TRACE(c.name);
    Image image(10, 10, kPaper);
    DrawBox(image, c.x1, c.y1, c.x2, c.y2, kInk);
    Pixels outline = Rectangle(1, 2, 6, 5);
    for (const auto& inner : Rectangle(2, 3, 5, 4)) outline.erase(inner);
    EXPECT_EQ(Inked(image), outline);
  }
  Image wide(12, 12, kPaper);
  // The pen straddles the outline, so edges at 2 and 8 cover 1 to 3 and 7 to 9, leaving 4 to 6 as
  // paper.
  DrawBox(wide, 2, 2, 8, 8, kInk, 3);
  Pixels ring = Rectangle(1, 1, 9, 9);
  for (const auto& inner : Rectangle(4, 4, 6, 6)) ring.erase(inner);
  EXPECT_EQ(Inked(wide), ring);
}

TEST(FillBox, CoversBothCornersAndClips) {
  Image image(10, 10, kPaper);
  FillBox(image, 6, 5, 1, 2, kInk);
  EXPECT_EQ(Inked(image), Rectangle(1, 2, 6, 5));
  Image clipped(10, 10, kPaper);
  // The corners are put in order before clipping: rows -2000000000 to 7 leave rows 0 to 7.
  FillBox(clipped, -3, 7, 2000000000, -2000000000, kInk);
  EXPECT_EQ(Inked(clipped), Rectangle(0, 0, 9, 7));
  Image outline(10, 10, kPaper);
  // Each edge lies one pixel outside the image, and the inside of an outline is not filled.
  DrawBox(outline, -1, -1, 10, 10, kInk);
  EXPECT_TRUE(Inked(outline).empty());
}

}  // namespace
}  // namespace platform
