#pragma once
// An independent model of the sign's pixels, built from the glyph rows
// written out here by hand for a few characters of each row of the set, and
// from the dot rules: a lit dot is a 2 x 2 square one pixel below the top of
// its 3 x 3 block, an unlit grid dot that square's diagonal in grey.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "platform/forms/Surface.h"
#include "platform/raster/Colour.h"
#include "platform/raster/Image.h"

namespace signmodel {

using platform::Colour;

constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kGrey = 0x00C0C0C0;
constexpr Colour kBlack = 0x00000000;

struct ModelGlyph {
  char ch;
  std::array<std::uint8_t, 7> rows;
};

// Two or three characters from each cell row, the ends of rows included.
inline constexpr ModelGlyph kModelGlyphs[] = {
    {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x0E, 0x11, 0x01, 0x06, 0x01, 0x11, 0x0E}}, {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0E, 0x04, 0x04, 0x04}}, {'a', {0x00, 0x00, 0x0C, 0x02, 0x0E, 0x12, 0x0E}},
    {'k', {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12}}, {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'q', {0x00, 0x00, 0x0E, 0x12, 0x0E, 0x02, 0x03}}, {'~', {0x00, 0x00, 0x0A, 0x14, 0x00, 0x00, 0x00}},
};

inline const ModelGlyph& GlyphOf(char ch) {
  for (const ModelGlyph& glyph : kModelGlyphs) {
    if (glyph.ch == ch) return glyph;
  }
  ADD_FAILURE() << "no model glyph for '" << ch << "'";
  return kModelGlyphs[0];
}

// The top-left pixel of a printable character's cell: 19 cells a row, 18 x 27 each.
inline std::pair<int, int> CellOf(char ch) {
  const int k = static_cast<unsigned char>(ch) - 32;
  return {18 * (k % 19), 27 * (k / 19)};
}

// The colour of a pixel of an unlit dot block at offset (dx, dy).
inline Colour UnlitPixel(int dx, int dy, bool grid) {
  const bool diagonal = (dx == 0 && dy == 1) || (dx == 1 && dy == 2);
  return grid && diagonal ? kGrey : kBlack;
}

// Pixel (px, py) of a character's cell, px from 0 to 20: columns 18 to 20
// are the blank first dot column of whatever follows.
inline Colour CellPixel(const ModelGlyph& glyph, int px, int py, bool grid = true) {
  const int c = px / 3, r = py / 3, dx = px % 3, dy = py % 3;
  const bool inGlyph = c >= 1 && c <= 5 && r >= 1 && r <= 7;
  const bool lit = inGlyph && (glyph.rows[static_cast<std::size_t>(r - 1)] & (0x10 >> (c - 1)));
  if (dx == 2 || dy == 0) return kBlack;
  return lit ? kWhite : UnlitPixel(dx, dy, grid);
}

// What the display's colouring makes of a pixel of the set.
inline Colour Recolour(Colour pixel, Colour fore, Colour back) { return (back & ~pixel & 0xFFFFFF) | (fore & pixel); }

inline int FloorMod(int a, int m) { return ((a % m) + m) % m; }
inline int FloorDiv(int a, int m) { return (a - FloorMod(a, m)) / m; }

// A blank display row with its dot columns starting at x = phase (mod 3).
inline Colour BlankPixel(int x, int y, int phase, bool grid = true) {
  if (y >= 27) return kBlack;
  return UnlitPixel(FloorMod(x - phase, 3), y % 3, grid);
}

// The static display: the caption's cells from x = left on a blank row.
inline Colour StaticPixel(const std::string& caption, int left, int x, int y, int phase) {
  const int offset = x - left;
  if (y < 27 && offset >= 0 && offset < 18 * static_cast<int>(caption.size())) {
    return CellPixel(GlyphOf(caption[static_cast<std::size_t>(offset / 18)]), offset % 18, y);
  }
  return BlankPixel(x, y, phase);
}

// The scrolling window after `columns` dot columns of the looping caption
// have come in at x = edge: dot column b back from the newest starts at edge - 3b.
inline Colour ScrollPixel(const std::string& caption, int columns, int edge, int x, int y, int phase) {
  const int back = FloorDiv(edge + 2 - x, 3);
  if (y >= 27 || back < 0 || back >= columns) return BlankPixel(x, y, phase);
  const int stream = columns - 1 - back;
  const char ch = caption[static_cast<std::size_t>((stream / 6) % static_cast<int>(caption.size()))];
  const int cellColumn = stream % 6 + 1;
  return CellPixel(GlyphOf(ch), 3 * cellColumn + (x - (edge - 3 * back)), y);
}

using PixelModel = std::function<Colour(int x, int y)>;

// Compares a rectangle of a surface with a model and names the first difference.
inline testing::AssertionResult Matches(const platform::Surface& surface, const PixelModel& model, int x0, int y0,
                                        int x1, int y1) {
  const platform::Image& image = surface.PersistentImage();
  int wrong = 0;
  std::ostringstream first;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Colour expected = model(x, y), actual = image.Pixel(x, y);
      if (expected == actual) continue;
      if (wrong++ == 0) {
        first << "at (" << x << ", " << y << ") expected 0x" << std::hex << expected << " got 0x" << actual;
      }
    }
  }
  if (wrong == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << wrong << " pixels differ; first " << first.str();
}

}  // namespace signmodel
