#pragma once
// Lines and boxes in whole pixels of an image, clipped to it. Both end points
// of a line are drawn, and a box covers both of its corners: a box from
// (x1, y1) to (x2, y2) covers |x2 - x1| + 1 columns. Callers that want the
// far end left open pass x2 - 1.
#include "platform/raster/Colour.h"

namespace platform {

class Image;

// A line `width` pixels thick (a square pen centred on the path; widths below 1 draw as 1).
void DrawLine(Image& image, int x1, int y1, int x2, int y2, Colour rgb, int width = 1);
// The outline of the box with corners (x1, y1) and (x2, y2), in either order.
void DrawBox(Image& image, int x1, int y1, int x2, int y2, Colour rgb, int width = 1);
// The filled box with corners (x1, y1) and (x2, y2), in either order.
void FillBox(Image& image, int x1, int y1, int x2, int y2, Colour rgb);

}  // namespace platform
