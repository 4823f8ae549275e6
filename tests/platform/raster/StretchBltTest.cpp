// StretchBlt's nearest-neighbour sampling, checked against the rule itself.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/raster/Blit.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/Image.h"
#include "platform/raster/RasterOp.h"

namespace platform {
namespace {

// Each pixel's colour encodes its own position: (3, 2) holds 0x010203. With 226 columns and 50
// rows no two pixels match, and the largest value, 0x0131E1, stays below the 0x00ABCDEF
// background, so a wrongly sampled pixel cannot pass for a right one.
Image Numbered(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.SetPixel(x, y, static_cast<Colour>(0x010000 + y * 256 + x));
  return image;
}

// Destination pixel i of a block of `size` samples source pixel
// floor((i + 0.5) * sourceSize / size) of the source block.
int Sample(int i, int size, int sourceSize) {
  // The half makes this sample pixel centres. Shrinking 14 to 10, i = 3 gives 3.5 * 14 / 10 = 4.9,
  // so source pixel 4, and the last, i = 9, gives 13.3, so 13, still inside the block.
  return static_cast<int>(std::floor((i + 0.5) * sourceSize / size));
}

struct StretchCase {
  const char* name;
  int x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight;
};

// Stretches a block of `strip` onto a fresh image and compares every pixel
// with the sampling rule.
void CheckStretch(const Image& strip, const StretchCase& c) {
  SCOPED_TRACE(c.name);
  Image source = strip;
  Image target(40, 60, 0x00ABCDEF);
  Image expected = target;
  for (int j = 0; j < c.height; ++j)
    for (int i = 0; i < c.width; ++i) {
      const int sx = c.sourceX + Sample(i, c.width, c.sourceWidth);
      const int sy = c.sourceY + Sample(j, c.height, c.sourceHeight);
      // Source positions outside the strip leave the background colour in place. The destination
      // is not clipped here, so for a case with x = -5 the loop depends on SetPixel ignoring
      // coordinates outside the image.
      if (strip.Contains(sx, sy)) expected.SetPixel(c.x + i, c.y + j, strip.Pixel(sx, sy));
    }
  ScopedDeviceContext d(target), s(source);
  EXPECT_NE(StretchBlt(d.Handle(), c.x, c.y, c.width, c.height, s.Handle(), c.sourceX, c.sourceY,
                       c.sourceWidth, c.sourceHeight, SRCCOPY),
            0);
  EXPECT_EQ(target, expected);
}

TEST(StretchBlt, SamplesNearestNeighbour) {
  // In the last row only block columns 4990 to 4999 land on the target. Column 4990 samples 4990.5
  // * 226 / 5000 = 225.57, the strip's last column.
  const StretchCase cases[] = {
      {"wide cell shrunk to 10 x 17", 3, 2, 10, 17, 28, 25, 14, 25},
      {"wide cell doubled to 28 x 50", 0, 0, 28, 50, 112, 0, 14, 25},
      {"narrow cell shrunk", 20, 4, 4, 17, 201, 25, 5, 25},
      {"partly off the destination", -5, -6, 28, 50, 14, 0, 14, 25},
      {"partly off the source: those pixels are passed over", 0, 0, 20, 30, 216, 40, 14, 25},
      {"source starts left of and above the strip", 0, 0, 20, 30, -6, -5, 14, 25},
      {"a single pixel blown up", 1, 1, 7, 3, 5, 5, 1, 1},
      {"a block far larger than either image", -4990, -20, 5000, 80, 0, 0, 226, 50},
  };
  const Image strip = Numbered(226, 50);
  // Twice over, so that sizes seen before come back after others.
  for (int pass = 0; pass < 2; ++pass)
    for (const StretchCase& c : cases) CheckStretch(strip, c);
}

TEST(StretchBlt, CombinesWithTheDestination) {
  Image source(2, 2, 0x000F0F0F), target(4, 4, 0x00FF00FF);
  ScopedDeviceContext d(target), s(source);
  EXPECT_NE(StretchBlt(d.Handle(), 0, 0, 4, 4, s.Handle(), 0, 0, 2, 2, SRCAND), 0);
  // 0x0F0F0F AND 0xFF00FF is 0x0F000F, which neither image held before, so a plain copy would
  // fail.
  EXPECT_EQ(target, Image(4, 4, 0x000F000F));
}

TEST(StretchBlt, WithinOneImageReadsTheSourceFirst) {
  Image image = Numbered(8, 8);
  const Image before = image;
  ScopedDeviceContext dc(image);
  // Both handles name the same image and the source block lies inside the destination. Destination
  // (5, 5) takes source (4, 4), and (6, 6) then needs the old (5, 5), so copying in place row by
  // row would give (6, 6) the wrong colour.
  EXPECT_NE(StretchBlt(dc.Handle(), 0, 0, 8, 8, dc.Handle(), 2, 2, 4, 4, SRCCOPY), 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(image.Pixel(x, y), before.Pixel(2 + x / 2, 2 + y / 2));
}

}  // namespace
}  // namespace platform
