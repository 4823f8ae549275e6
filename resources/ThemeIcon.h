#pragma once
// A desktop icon made from one of our pictures: the picture scaled by a whole
// factor, nearest neighbour (each pixel a crisp square, nothing blended), and
// centred on a transparent square. Sizes below the picture's shrink it by a
// whole divisor, keeping the centre pixel of each block. The button face that
// surrounds the drawing (connected to the picture's edge) becomes transparent;
// the face inside the drawing stays.
#include <cstdint>
#include <vector>

#include "platform/raster/Image.h"

namespace resources {

struct ThemeIcon {
  int size = 0;
  // size * size pixels, rows top to bottom, four bytes each: red, green, blue, alpha.
  std::vector<std::uint8_t> rgba;
};

ThemeIcon MakeThemeIcon(const platform::Image& picture, int size);

// The sizes the icon theme gets, in pixels.
inline constexpr int kThemeIconSizes[] = {16, 32, 48, 64, 128, 256};

}  // namespace resources
