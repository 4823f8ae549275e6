#include "platform/raster/Draw.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/raster/Image.h"

namespace platform {

namespace {

// A pen `width` pixels wide covers [p - Before(width), p + After(width)]
// around a path pixel p: centred, the extra pixel of an even width after it.
std::int64_t Before(int width) { return (width - 1) / 2; }
std::int64_t After(int width) { return width / 2; }

// Fills the pixels [x1, x2] x [y1, y2] (x1 <= x2, y1 <= y2), clipped.
void FillClipped(Image& image, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                 Colour rgb) {
  x1 = std::max<std::int64_t>(x1, 0);
  y1 = std::max<std::int64_t>(y1, 0);
  x2 = std::min<std::int64_t>(x2, image.Width() - 1);
  y2 = std::min<std::int64_t>(y2, image.Height() - 1);
  if (x1 > x2 || y1 > y2) return;
  image.FillRect(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1 + 1),
                 static_cast<int>(y2 - y1 + 1), rgb);
}

}  // namespace

void DrawLine(Image& image, int x1, int y1, int x2, int y2, Colour rgb, int width) {
  width = std::max(width, 1);
  if (image.Empty()) return;
  const Colour value = ResolveColour(rgb);
  const std::int64_t before = Before(width), after = After(width);

  // Step along the major axis; the minor coordinate of step k is
  // k * minorDelta / majorDelta rounded half up, which is Bresenham's choice.
  const std::int64_t deltaX = std::int64_t{x2} - x1, deltaY = std::int64_t{y2} - y1;
  const bool xMajor = std::llabs(deltaX) >= std::llabs(deltaY);
  const std::int64_t major1 = xMajor ? x1 : y1, minor1 = xMajor ? y1 : x1;
  const std::int64_t majorDelta = std::llabs(xMajor ? deltaX : deltaY);
  const std::int64_t minorDelta = std::llabs(xMajor ? deltaY : deltaX);
  const std::int64_t majorStep = (xMajor ? deltaX : deltaY) < 0 ? -1 : 1;
  const std::int64_t minorStep = (xMajor ? deltaY : deltaX) < 0 ? -1 : 1;
  const std::int64_t majorLimit = xMajor ? image.Width() : image.Height();

  // Only steps whose pen square can touch the image along the major axis are
  // walked, so a line far outside costs nothing.
  std::int64_t kFirst = 0, kLast = majorDelta;
  if (majorStep > 0) {
    kFirst = std::max(kFirst, -after - major1);
    kLast = std::min(kLast, majorLimit - 1 + before - major1);
  } else {
    kFirst = std::max(kFirst, major1 - (majorLimit - 1 + before));
    kLast = std::min(kLast, major1 + after);
  }
  if (kFirst > kLast) return;

  // numerator = 2k * minorDelta + majorDelta; minor offset = numerator / (2 * majorDelta).
  // The first numerator can exceed 64 bits for a line that starts far outside.
  __extension__ using Wide = __int128;
  const std::int64_t denominator = 2 * std::max<std::int64_t>(majorDelta, 1);

  // The same along the minor axis: the offset never falls as k grows, so the
  // steps whose pen can touch the image there are one run too, and a line
  // that passes above or beside the image costs nothing either.
  const std::int64_t minorLimit = xMajor ? image.Height() : image.Width();
  const std::int64_t low = minorStep > 0 ? -after - minor1 : minor1 - (minorLimit - 1 + before);
  const std::int64_t high = minorStep > 0 ? minorLimit - 1 + before - minor1 : minor1 + after;
  if (high < 0) return;
  if (minorDelta == 0) {
    if (low > 0) return;
  } else {
    if (low > 0) {
      const Wide lowest = (Wide{low} * denominator - majorDelta + 2 * minorDelta - 1) / (2 * minorDelta);
      if (lowest > kLast) return;
      kFirst = std::max(kFirst, static_cast<std::int64_t>(lowest));
    }
    const Wide highest = (Wide{high + 1} * denominator - majorDelta - 1) / (2 * minorDelta);
    if (highest < kFirst) return;
    if (highest < kLast) kLast = static_cast<std::int64_t>(highest);
  }
  if (kFirst > kLast) return;
  const Wide start = Wide{2} * kFirst * minorDelta + majorDelta;
  std::int64_t offset = static_cast<std::int64_t>(start / denominator);
  std::int64_t remainder = static_cast<std::int64_t>(start % denominator);
  for (std::int64_t k = kFirst; k <= kLast; ++k) {
    const std::int64_t major = major1 + majorStep * k;
    const std::int64_t minor = minor1 + minorStep * offset;
    const std::int64_t px = xMajor ? major : minor, py = xMajor ? minor : major;
    if (width == 1) {
      if (px >= 0 && py >= 0 && px < image.Width() && py < image.Height())
        *image.Write(static_cast<int>(py), static_cast<int>(px), 1) = value;
    } else {
      FillClipped(image, px - before, py - before, px + after, py + after, value);
    }
    remainder += 2 * minorDelta;
    while (remainder >= denominator) {
      remainder -= denominator;
      ++offset;
    }
  }
}

void DrawBox(Image& image, int x1, int y1, int x2, int y2, Colour rgb, int width) {
  width = std::max(width, 1);
  const std::int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  const std::int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  const std::int64_t before = Before(width), after = After(width);
  // The four sides, each the pen swept along one edge.
  FillClipped(image, left - before, top - before, right + after, top + after, rgb);
  FillClipped(image, left - before, bottom - before, right + after, bottom + after, rgb);
  FillClipped(image, left - before, top - before, left + after, bottom + after, rgb);
  FillClipped(image, right - before, top - before, right + after, bottom + after, rgb);
}

void FillBox(Image& image, int x1, int y1, int x2, int y2, Colour rgb) {
  FillClipped(image, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), rgb);
}

}  // namespace platform
