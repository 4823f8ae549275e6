// BitBlt: clipping, overlapping copies and the failures that draw nothing.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/raster/Blit.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/Image.h"
#include "platform/raster/RasterOp.h"

namespace platform {
namespace {

// Every pixel different, so a misplaced copy shows.
Image Numbered(int width, int height, Colour base) {
  // The row number goes into bits 8 and up and the column into the low byte, so with base
  // 0x00100000 pixel (2, 1) becomes 0x00100102. Values stay distinct while the width is at most
  // 256.
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.SetPixel(x, y, base + static_cast<Colour>(y * 256 + x));
  return image;
}

// What a clipped copy must give: destination pixels whose place lies in the
// block and whose source pixel lies in the source take it; the rest stay.
Image ModelCopy(const Image& destination, const Image& source, int x, int y, int width, int height,
                int sourceX, int sourceY) {
  // Starting from the destination means that a pixel the loop skips keeps its old colour, which is
  // half of what the clipping test checks.
  Image expected = destination;
  for (int dy = 0; dy < height; ++dy)
    for (int dx = 0; dx < width; ++dx)
      if (destination.Contains(x + dx, y + dy) && source.Contains(sourceX + dx, sourceY + dy))
        expected.SetPixel(x + dx, y + dy, source.Pixel(sourceX + dx, sourceY + dy));
  return expected;
}

// One block copy: the corner in the destination, the size, and the matching corner in the source.
// Both the clipping and the overlap tests use it.
struct ClipCase {
  const char* name;
  int x, y, width, height, sourceX, sourceY;
};

TEST(BitBlt, ClipsOnEveryEdgeOfBothImages) {
  // The source is 6 by 5 and the destination 7 by 6. In "destination left" x is -2, so destination
  // columns 0 and 1 take source columns 2 and 3. In "both negative" the source cuts two columns
  // and the destination two rows, so the first pixel drawn is destination (1, 0), taken from
  // source (0, 1).
  const ClipCase cases[] = {
      {"inside", 1, 1, 3, 2, 2, 1},
      {"destination left", -2, 1, 4, 3, 0, 0},
      {"destination top", 1, -3, 3, 5, 0, 0},
      {"destination right", 5, 1, 4, 2, 0, 0},
      {"destination bottom", 1, 4, 3, 4, 0, 0},
      {"source left", 0, 0, 4, 3, -2, 0},
      {"source top", 0, 0, 3, 4, 1, -3},
      {"source right", 0, 0, 5, 2, 3, 0},
      {"source bottom", 0, 0, 2, 5, 0, 3},
      {"both negative", -1, -2, 5, 5, -2, -1},
      {"larger than both", 0, 0, 3390, 750, 0, 0},
      {"everything negative and large", -4, -4, 100, 100, -3, -5},
  };
  const Image source = Numbered(6, 5, 0x00100000);
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets fresh images, and the untouched source is kept so that a write into the wrong
    // image is noticed.
    Image from = source;
    Image target = Numbered(7, 6, 0x00A00000);
    // The model has to run before BitBlt, because it needs the destination's old pixels.
    const Image expected = ModelCopy(target, from, c.x, c.y, c.width, c.height, c.sourceX, c.sourceY);
    ScopedDeviceContext d(target), s(from);
    // A copy that is cut down but still draws something counts as success; zero is kept for the
    // cases in the failure test.
    EXPECT_NE(BitBlt(d.Handle(), c.x, c.y, c.width, c.height, s.Handle(), c.sourceX, c.sourceY, SRCCOPY), 0);
    EXPECT_EQ(target, expected);
    EXPECT_EQ(from, source);
  }
}

// Both blocks lie inside the 8 by 8 image in each case, so the expected loop needs no clipping.
// The directions differ because a plain in-place loop smears in only some of them: going left to
// right with a shift of one, column 2 would receive the value just written to column 1, which came
// from column 0.
TEST(BitBlt, OverlappingCopyWithinOneImageReadsTheWholeSourceFirst) {
  const ClipCase cases[] = {
      {"down and right", 2, 1, 5, 5, 0, 0},
      {"up and left", 0, 0, 5, 5, 2, 1},
      {"right along the same rows", 1, 0, 7, 8, 0, 0},
      {"left along the same rows", 0, 0, 7, 8, 1, 0},
      {"down, same columns", 0, 3, 8, 5, 0, 0},
  };
  // SRCINVERT also reads the destination, so it shows whether old values are used for both
  // operands.
  for (const std::uint32_t rop : {SRCCOPY, SRCINVERT}) {
    for (const ClipCase& c : cases) {
      SCOPED_TRACE(c.name);
      Image image = Numbered(8, 8, 0x00300000);
      const Image before = image;
      Image expected = image;
      for (int dy = 0; dy < c.height; ++dy)
        for (int dx = 0; dx < c.width; ++dx) {
          // Both operands come from the snapshot, never from the image being built, which is what
          // reading the whole source first means.
          const Colour s = before.Pixel(c.sourceX + dx, c.sourceY + dy);
          const Colour d = before.Pixel(c.x + dx, c.y + dy);
          expected.SetPixel(c.x + dx, c.y + dy, rop == SRCCOPY ? s : s ^ d);
        }
      ScopedDeviceContext dc(image);
      EXPECT_NE(BitBlt(dc.Handle(), c.x, c.y, c.width, c.height, dc.Handle(), c.sourceX, c.sourceY, rop), 0);
      EXPECT_EQ(image, expected);
    }
  }
}

TEST(BitBlt, FailuresReturnZeroAndDrawNothing) {
  // The two bases differ, so a single pixel copied by mistake would change the target.
  Image target = Numbered(6, 5, 0x00500000);
  Image source = Numbered(6, 5, 0x00600000);
  const Image before = target;
  ScopedDeviceContext d(target), s(source);
  // A handle that was valid once and is now unregistered. Registering the same image again must
  // give another number, or the stale handle in the table below would work again.
  const HDC stale = DeviceContexts::Register(&source);
  DeviceContexts::Unregister(stale);
  ASSERT_EQ(DeviceContexts::Lookup(stale), nullptr);
  const HDC later = DeviceContexts::Register(&source);
  EXPECT_NE(later, stale) << "handles are never reused";
  DeviceContexts::Unregister(later);

  // The handles and the raster code vary here as well as the geometry, so that each row has one
  // reason to fail.
  struct Failure {
    const char* name;
    HDC destination, source;
    int x, y, width, height, sourceX, sourceY;
    std::uint32_t rop;
  };
  // The position cases sit just past an edge: x = 6 is the first column outside a width of 6, and
  // y = -3 with height 3 ends at row -1. In the last case the destination keeps block columns 2
  // and 3 while the source offers only 0 and 1, so each image is hit but no pixel has both.
  const Failure cases[] = {
      {"null destination", 0, s.Handle(), 0, 0, 3, 3, 0, 0, SRCCOPY},
      {"null source", d.Handle(), 0, 0, 0, 3, 3, 0, 0, SRCCOPY},
      {"stale source", d.Handle(), stale, 0, 0, 3, 3, 0, 0, SRCCOPY},
      {"unknown handle", 12345, s.Handle(), 0, 0, 3, 3, 0, 0, SRCCOPY},
      {"zero width", d.Handle(), s.Handle(), 0, 0, 0, 3, 0, 0, SRCCOPY},
      {"negative height", d.Handle(), s.Handle(), 0, 0, 3, -1, 0, 0, SRCCOPY},
      {"brush code", d.Handle(), s.Handle(), 0, 0, 3, 3, 0, 0, 0x00F00021},
      {"not a code", d.Handle(), s.Handle(), 0, 0, 3, 3, 0, 0, 0x12345678},
      {"right of the destination", d.Handle(), s.Handle(), 6, 0, 3, 3, 0, 0, SRCCOPY},
      {"above the destination", d.Handle(), s.Handle(), 0, -3, 3, 3, 0, 0, SRCCOPY},
      {"left of the source", d.Handle(), s.Handle(), 0, 0, 3, 3, -3, 0, SRCCOPY},
      {"below the source", d.Handle(), s.Handle(), 0, 0, 3, 3, 0, 5, SRCCOPY},
      {"visible parts do not meet", d.Handle(), s.Handle(), -2, 0, 4, 3, 4, 0, SRCCOPY},
  };
  for (const Failure& c : cases) {
    EXPECT_EQ(BitBlt(c.destination, c.x, c.y, c.width, c.height, c.source, c.sourceX, c.sourceY, c.rop), 0)
        << c.name;
    // With equal source and destination sizes StretchBlt must refuse the same calls as BitBlt.
    EXPECT_EQ(StretchBlt(c.destination, c.x, c.y, c.width, c.height, c.source, c.sourceX, c.sourceY,
                         c.width, c.height, c.rop),
              0)
        << c.name;
    EXPECT_EQ(target, before) << c.name;
  }
  // The loop passes one size for both sides, so a bad source size beside a good destination size
  // is tried separately here.
  EXPECT_EQ(StretchBlt(d.Handle(), 0, 0, 3, 3, s.Handle(), 0, 0, 0, 3, SRCCOPY), 0);
  EXPECT_EQ(StretchBlt(d.Handle(), 0, 0, 3, 3, s.Handle(), 0, 0, 3, -2, SRCCOPY), 0);
  EXPECT_EQ(target, before);
}

}  // namespace
}  // namespace platform
