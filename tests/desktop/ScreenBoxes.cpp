#include "tests/desktop/ScreenBoxes.h"

#include <algorithm>

namespace desktop_test {

namespace {

// The smallest rectangle holding every pixel of a width x height area for
// which `counts` holds; an empty box for none.
template <typename Counts>
Box BoundsWhere(int width, int height, Counts counts) {
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!counts(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

Box BoundsOfAllBut(const platform::Image& image, platform::Colour ground) {
  return BoundsWhere(image.Width(), image.Height(), [&](int x, int y) { return image.Pixel(x, y) != ground; });
}

Box Differences(const platform::Image& a, const platform::Image& b) {
  return BoundsWhere(std::min(a.Width(), b.Width()), std::min(a.Height(), b.Height()),
                     [&](int x, int y) { return a.Pixel(x, y) != b.Pixel(x, y); });
}

}  // namespace desktop_test
