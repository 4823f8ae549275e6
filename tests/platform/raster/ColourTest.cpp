// System colours resolve through the classic scheme; images store resolved colours.
#include <gtest/gtest.h>

#include "platform/raster/Colour.h"
#include "platform/raster/Image.h"

namespace platform {
namespace {

// A colour whose top byte is 0x80 is looked up by its low part; the last two cases show that other
// values keep their low 24 bits and lose the top byte. An index without an entry, such as 0x63,
// gives black.
TEST(Colour, SystemColoursResolveThroughTheClassicScheme) {
  struct Case {
    Colour colour, rgb;
  };
  const Case cases[] = {
      {0x80000002, Rgb(0, 0, 128)},       {0x80000005, Rgb(255, 255, 255)},
      {0x80000008, Rgb(0, 0, 0)},         {0x8000000F, Rgb(192, 192, 192)},
      {0x80000010, Rgb(128, 128, 128)},   {0x80000012, Rgb(0, 0, 0)},
      {0x80000014, Rgb(255, 255, 255)},   {0x80000015, Rgb(0, 0, 0)},
      {0x80000016, Rgb(223, 223, 223)},   {0x80000063, 0},
      {0x00123456, 0x00123456},           {0x7F123456, 0x00123456},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveColour(c.colour), c.rgb) << std::hex << c.colour;
  // Red is the lowest byte and blue the third, so Rgb(0, 0, 128) is 0x00800000.
  EXPECT_EQ(Rgb(0, 0, 128), 0x00800000u);
  EXPECT_EQ(RedOf(0x00332211), 0x11);
  EXPECT_EQ(GreenOf(0x00332211), 0x22);
  EXPECT_EQ(BlueOf(0x00332211), 0x33);
}

TEST(Image, StoresResolvedColoursAndDropsWritesOutside) {
  Image image(4, 3, 0x8000000F);
  EXPECT_EQ(image.Pixel(3, 2), 0x00C0C0C0u);
  image.SetPixel(1, 1, 0x80000002);
  EXPECT_EQ(image.Pixel(1, 1), 0x00800000u);
  // Column -1 and column 4 are the nearest ones outside a width of 4. Reads outside give 0 rather
  // than the ground colour.
  image.SetPixel(-1, 0, 0x00FFFFFF);
  image.SetPixel(4, 0, 0x00FFFFFF);
  EXPECT_EQ(image.Pixel(-1, 0), 0u);
  EXPECT_EQ(image.Pixel(0, 3), 0u);
  // The rectangle spans columns -2 to 1 and rows 2 to 6, of which columns 0 and 1 of row 2 remain.
  image.FillRect(-2, 2, 4, 5, 0x00010203);
  EXPECT_EQ(image.Pixel(0, 2), 0x00010203u);
  EXPECT_EQ(image.Pixel(1, 2), 0x00010203u);
  EXPECT_EQ(image.Pixel(2, 2), 0x00C0C0C0u);
  // Resizing keeps the pixels both sizes share; only the new column 4 takes the given colour.
  image.Resize(5, 2, 0x00FFFFFF);
  EXPECT_EQ(image.Width(), 5);
  EXPECT_EQ(image.Pixel(1, 1), 0x00800000u);
  EXPECT_EQ(image.Pixel(4, 0), 0x00FFFFFFu);
  EXPECT_TRUE(Image(0, 7).Empty());
}

}  // namespace
}  // namespace platform
