#pragma once
// Block copies between device contexts, with the run time's calling shape.
// Both return non-zero on success and 0 (drawing nothing) for a null or
// unknown handle, a non-positive size, an unknown raster operation or a
// rectangle that misses either image.
#include <cstdint>

#include "platform/raster/DeviceContext.h"

namespace platform {

// Copies a w x h block, clipped to both images. Within one image the whole
// source block is read before anything is written, so overlapping copies are safe.
int BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
           int sourceY, std::uint32_t rop);

// Scales the source block onto the destination block, nearest neighbour:
// destination pixel i samples source pixel floor((i + 0.5) * sourceSize / size).
// Source pixels outside the source image are passed over (the destination keeps them).
int StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
               int sourceY, int sourceWidth, int sourceHeight, std::uint32_t rop);

}  // namespace platform
