#include <gtest/gtest.h>

#include <cstdint>

#include "platform/raster/Colour.h"
#include "resources/Icons.h"
#include "resources/ThemeIcon.h"

namespace {

using platform::Colour;

constexpr Colour kFace = platform::Rgb(192, 192, 192);

struct Pixel {
  Colour rgb;
  std::uint8_t alpha;
};

Pixel At(const resources::ThemeIcon& icon, int x, int y) {
  const std::uint8_t* p = &icon.rgba[(static_cast<std::size_t>(y) * icon.size + x) * 4];
  return {platform::Rgb(p[0], p[1], p[2]), p[3]};
}

struct SizeCase {
  int size;
  int factor;   // icon pixels per picture pixel, or
  int divisor;  // picture pixels per icon pixel
  int margin;
};

class ThemeIcons : public testing::TestWithParam<SizeCase> {};

// Every icon pixel is one picture pixel (the centre of its block when
// shrinking), so nothing is blended; the face around the ring is clear.
TEST_P(ThemeIcons, AreWholePicturePixelsOnAClearGround) {
  const auto [size, factor, divisor, margin] = GetParam();
  const platform::Image idle = resources::IdleImage();
  const resources::ThemeIcon icon = resources::MakeThemeIcon(idle, size);
  ASSERT_EQ(icon.size, size);
  ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(size) * size * 4);
  const int drawn = 32 * factor / divisor;
  int opaque = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Pixel pixel = At(icon, x, y);
      const bool inside = x >= margin && y >= margin && x < margin + drawn && y < margin + drawn;
      if (!inside) {
        ASSERT_EQ(pixel.alpha, 0) << x << "," << y;
        continue;
      }
      const int sx = (x - margin) * divisor / factor + divisor / 2;
      const int sy = (y - margin) * divisor / factor + divisor / 2;
      if (pixel.alpha == 0) {
        ASSERT_EQ(idle.Pixel(sx, sy), kFace) << "only face is clear, at " << x << "," << y;
        continue;
      }
      ASSERT_EQ(pixel.alpha, 255);
      ASSERT_EQ(pixel.rgb, idle.Pixel(sx, sy)) << x << "," << y;
      ++opaque;
    }
  }
  // The corners are clear, the chip in the middle is drawn, and the face
  // between the ring and the chip stays opaque.
  EXPECT_EQ(At(icon, 0, 0).alpha, 0);
  EXPECT_EQ(At(icon, size / 2, size / 2).alpha, 255);
  EXPECT_EQ(At(icon, margin + 6 * factor / divisor, size / 2).rgb, kFace);
  EXPECT_EQ(At(icon, margin + 6 * factor / divisor, size / 2).alpha, 255);
  EXPECT_GT(opaque, drawn * drawn / 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIcons,
                         testing::Values(SizeCase{16, 1, 2, 0}, SizeCase{32, 1, 1, 0}, SizeCase{48, 1, 1, 8},
                                         SizeCase{64, 2, 1, 0}, SizeCase{128, 4, 1, 0}, SizeCase{256, 8, 1, 0}),
                         [](const testing::TestParamInfo<SizeCase>& row) {
                           return std::to_string(row.param.size);
                         });

}  // namespace
