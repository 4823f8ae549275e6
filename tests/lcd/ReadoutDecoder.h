#pragma once
// Reads back the figure a right-aligned read-out shows, from its pixels alone.
// The model: cells of the strip model (StripModel.h) without unlit segments,
// stretched to a glyph height g and round(14g / 25) pixels wide, laid
// leftwards from one column short of the right edge, their tops on one row.
// Every glyph height and top row is tried, tallest first; a reading counts
// only when the model drawn with the text read is the image, pixel for pixel.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/raster/Blit.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/RasterOp.h"
#include "tests/lcd/StripModel.h"

namespace lcd_test {

struct Reading {
  std::string text;
  int glyphHeight = 0;
  int top = 0;
};

// What a figure is made of.
inline constexpr std::string_view kFigureGlyphs = "0123456789-";

inline Image StretchedCell(char glyph, int width, int height, const Colours& colours) {
  Image cell = ModelCell(glyph, false, colours);
  Image stretched(width, height, colours.back);
  platform::ScopedDeviceContext from(cell), to(stretched);
  platform::StretchBlt(to.Handle(), 0, 0, width, height, from.Handle(), 0, 0, cell.Width(), cell.Height(),
                       platform::SRCCOPY);
  return stretched;
}

inline bool Shows(const Image& image, int left, int top, const Image& cell) {
  for (int y = 0; y < cell.Height(); ++y)
    for (int x = 0; x < cell.Width(); ++x)
      if (image.Pixel(left + x, top + y) != cell.Pixel(x, y)) return false;
  return true;
}

inline std::optional<Reading> ReadRightAligned(const Image& inside, const Colours& colours) {
  const int width = inside.Width(), height = inside.Height();
  for (int g = height; g >= 1; --g) {
    // 14g / 25 is never a half below a glyph height of 25.
    const int w = static_cast<int>(std::lround(g * 14.0 / 25.0));
    if (w < 1) continue;
    std::vector<std::pair<char, Image>> cells;
    for (const char glyph : kFigureGlyphs) cells.emplace_back(glyph, StretchedCell(glyph, w, g, colours));
    for (int top = 0; top + g <= height; ++top) {
      std::string text;
      int left = width - 1;
      for (bool more = true; more && left - w >= 0;) {
        more = false;
        for (const auto& [glyph, cell] : cells) {
          if (!Shows(inside, left - w, top, cell)) continue;
          text.insert(text.begin(), glyph);
          left -= w;
          more = true;
          break;
        }
      }
      if (text.empty()) continue;
      bool restIsBackground = true;
      for (int y = 0; y < height && restIsBackground; ++y) {
        for (int x = 0; x < width; ++x) {
          const bool inCells = x >= left && x < width - 1 && y >= top && y < top + g;
          if (!inCells && inside.Pixel(x, y) != colours.back) {
            restIsBackground = false;
            break;
          }
        }
      }
      if (restIsBackground) return Reading{text, g, top};
    }
  }
  return std::nullopt;
}

}  // namespace lcd_test
