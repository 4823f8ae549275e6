/*
 * Scales a square picture into the bytes of a desktop icon. A flood fill first marks the
 * background; the copying loop then walks the icon's pixels, finds the source pixel for each and
 * skips the marked ones, which keep the zero bytes the buffer began with.
 */
#include "resources/ThemeIcon.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/raster/Colour.h"

namespace resources {

namespace {

// Must equal the '.' colour of the icon palette exactly, or the fill finds no background and the
// surround stays opaque.
constexpr platform::Colour kFace = platform::Rgb(192, 192, 192);

// Face pixels reachable from the edge without crossing the drawing.
std::vector<bool> Surround(const platform::Image& picture) {
  const int width = picture.Width();
  const int height = picture.Height();
  std::vector<bool> outside(static_cast<std::size_t>(width) * height, false);
  std::vector<std::pair<int, int>> pending;
  const auto visit = [&](int x, int y) {
    if (!picture.Contains(x, y)) return;
    const std::size_t at = static_cast<std::size_t>(y) * width + x;
    if (outside[at] || picture.Pixel(x, y) != kFace) return;
    // Marked before it is queued, so a pixel enters the list at most once and the loop below ends.
    outside[at] = true;
    pending.emplace_back(x, y);
  };
  for (int x = 0; x < width; ++x) visit(x, 0), visit(x, height - 1);
  for (int y = 0; y < height; ++y) visit(0, y), visit(width - 1, y);
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    visit(x - 1, y), visit(x + 1, y), visit(x, y - 1), visit(x, y + 1);
  }
  return outside;
}

}  // namespace

ThemeIcon MakeThemeIcon(const platform::Image& picture, int size) {
  assert(size > 0 && !picture.Empty() && picture.Width() == picture.Height());
  const int side = picture.Width();
  // Either each picture pixel becomes factor x factor icon pixels, or each
  // divisor x divisor block of the picture becomes one icon pixel.
  const int factor = std::max(1, size / side);
  // Rounded up so that the result fits: size 24 from side 32 gives divisor 2, 16 pixels drawn and
  // margin 4. Rounding down would give divisor 1 and a negative margin.
  const int divisor = size < side ? (side + size - 1) / size : 1;
  const int drawn = side * factor / divisor;
  const int margin = (size - drawn) / 2;
  const std::vector<bool> outside = Surround(picture);

  ThemeIcon icon{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, 0)};
  for (int y = 0; y < drawn; ++y) {
    for (int x = 0; x < drawn; ++x) {
      // At least one of factor and divisor is 1. From side 32, x = 5 reads column 2 at size 64
      // (factor 2) and column 11 at size 16 (divisor 2).
      const int sx = x * divisor / factor + divisor / 2;
      const int sy = y * divisor / factor + divisor / 2;
      if (outside[static_cast<std::size_t>(sy) * side + sx]) continue;
      const platform::Colour colour = picture.Pixel(sx, sy);
      std::uint8_t* pixel = &icon.rgba[(static_cast<std::size_t>(y + margin) * size + x + margin) * 4];
      pixel[0] = platform::RedOf(colour);
      pixel[1] = platform::GreenOf(colour);
      pixel[2] = platform::BlueOf(colour);
      pixel[3] = 255;
    }
  }
  return icon;
}

}  // namespace resources
