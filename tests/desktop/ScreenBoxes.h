#pragma once
// Rectangles found in screenshots.
#include "platform/raster/Image.h"

namespace desktop_test {

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};
// The smallest rectangle holding every pixel that differs from `ground`.
Box BoundsOfAllBut(const platform::Image& image, platform::Colour ground);
// The rectangle of the pixels where two images of one size differ.
Box Differences(const platform::Image& a, const platform::Image& b);

}  // namespace desktop_test
