#include "lcd/GlyphStrip.h"

#include <array>
#include <memory>
#include <span>

namespace lcd {

namespace {

using platform::Colour;
using platform::Image;

// A block of pixels within a cell: rows top to bottom, columns left to right,
// both inclusive.
struct Run {
  int top, bottom, left, right;
};

struct Point {
  int x, y;
};

// One segment of a wide cell and which checkerboard square its unlit pixels
// take: grey where (x + y) % 2 equals `greyParity`.
struct Segment {
  std::span<const Run> runs;
  int greyParity;
};

constexpr Run kTop[] = {{1, 1, 2, 11}, {2, 2, 3, 10}, {3, 3, 4, 9}};
constexpr Run kUpperRight[] = {{2, 2, 12, 12}, {3, 3, 11, 12}, {4, 10, 10, 12}, {11, 11, 11, 11}};
constexpr Run kLowerRight[] = {{13, 13, 11, 11}, {14, 20, 10, 12}, {21, 21, 11, 12}, {22, 22, 12, 12}};
constexpr Run kBottom[] = {{21, 21, 4, 9}, {22, 22, 3, 10}, {23, 23, 2, 11}};
constexpr Run kLowerLeft[] = {{13, 13, 2, 2}, {14, 20, 1, 3}, {21, 21, 1, 2}, {22, 22, 1, 1}};
constexpr Run kUpperLeft[] = {{2, 2, 1, 1}, {3, 3, 1, 2}, {4, 10, 1, 3}, {11, 11, 2, 2}};
constexpr Run kMiddle[] = {{11, 11, 4, 9}, {12, 12, 3, 10}, {13, 13, 4, 9}};

// Segments a to g, in the order of the bits of kLitSegments.
constexpr std::array<Segment, 7> kSegments = {{
    {kTop, 1},
    {kUpperRight, 0},
    {kLowerRight, 0},
    {kBottom, 1},
    {kLowerLeft, 1},
    {kUpperLeft, 1},
    {kMiddle, 1},
}};

constexpr std::uint8_t a = 1 << 0, b = 1 << 1, c = 1 << 2, d = 1 << 3, e = 1 << 4, f = 1 << 5, g = 1 << 6;

// Wide cells 0 to 13: the digits 0 to 9, minus, blank, A and P.
constexpr std::array<std::uint8_t, GlyphStrip::kWideCells> kLitSegments = {
    a | b | c | d | e | f,      // 0
    b | c,                      // 1
    a | b | d | e | g,          // 2
    a | b | c | d | g,          // 3
    b | c | f | g,              // 4
    a | c | d | f | g,          // 5
    a | c | d | e | f | g,      // 6
    a | b | c,                  // 7
    a | b | c | d | e | f | g,  // 8
    a | b | c | d | f | g,      // 9
    g,                          // minus
    0,                          // blank
    a | b | c | e | f | g,      // A
    a | b | e | f | g,          // P
};

constexpr Run kPoint[] = {{21, 23, 1, 3}};
constexpr Run kColon[] = {{7, 9, 1, 3}, {17, 19, 1, 3}};
constexpr Run kTick[] = {{2, 2, 1, 3}, {3, 3, 1, 3}, {4, 4, 1, 2}, {5, 5, 1, 1}};

constexpr Point kPointUnlitGrey[] = {{1, 21}, {3, 21}, {2, 22}, {1, 23}, {3, 23}};
constexpr Point kColonUnlitGrey[] = {{1, 7}, {3, 7}, {2, 8}, {1, 9}, {3, 9},
                                     {1, 17}, {3, 17}, {2, 18}, {1, 19}, {3, 19}};
constexpr Point kTickUnlitGrey[] = {{1, 2}, {3, 2}, {2, 3}, {1, 4}};

// Narrow cells 0 to 5: each separator lit, then unlit.
struct Separator {
  std::span<const Run> shape;
  std::span<const Point> unlitGrey;
};
constexpr std::array<Separator, 3> kSeparators = {{
    {kPoint, kPointUnlitGrey},
    {kColon, kColonUnlitGrey},
    {kTick, kTickUnlitGrey},
}};

template <typename Visit>
void ForEachPixel(std::span<const Run> runs, Visit visit) {
  for (const Run& run : runs)
    for (int y = run.top; y <= run.bottom; ++y)
      for (int x = run.left; x <= run.right; ++x) visit(x, y);
}

// Sets a cell pixel in band 0, and in band 1 unless it is grey there.
void Paint(Image& strip, int column, int x, int y, Colour colour) {
  strip.SetPixel(column + x, y, colour);
  if (colour != GlyphStrip::kGrey) strip.SetPixel(column + x, GlyphStrip::kBandHeight + y, colour);
}

}  // namespace

Image GlyphStrip::Generate() {
  Image strip(kWidth, kHeight, kBlack);
  for (int cell = 0; cell < kWideCells; ++cell) {
    const int column = WideColumn(cell);
    for (std::size_t s = 0; s < kSegments.size(); ++s) {
      const bool lit = (kLitSegments[cell] >> s) & 1;
      const int parity = kSegments[s].greyParity;
      ForEachPixel(kSegments[s].runs, [&](int x, int y) {
        if (lit) {
          Paint(strip, column, x, y, kWhite);
        } else if ((x + y) % 2 == parity) {
          Paint(strip, column, x, y, kGrey);
        }
      });
    }
  }
  for (std::size_t s = 0; s < kSeparators.size(); ++s) {
    const int litColumn = NarrowColumn(static_cast<int>(2 * s));
    const int unlitColumn = NarrowColumn(static_cast<int>(2 * s + 1));
    ForEachPixel(kSeparators[s].shape, [&](int x, int y) { Paint(strip, litColumn, x, y, kWhite); });
    for (const Point& p : kSeparators[s].unlitGrey) Paint(strip, unlitColumn, p.x, p.y, kGrey);
  }
  return strip;
}

// Shared while anything holds it, built again when next asked for: a
// read-out needs the strip only while it recolours, which is rare.
platform::PictureRef GlyphStrip::Picture() {
  static std::weak_ptr<platform::StdPicture> shared;
  platform::PictureRef picture = shared.lock();
  if (!picture) {
    picture = platform::StdPicture::FromImage(Generate());
    shared = picture;
  }
  return picture;
}

}  // namespace lcd
