#pragma once
// The fixed picture every read-out cell is copied from: fourteen seven-segment
// glyphs and six narrow separators in white (lit), light grey (unlit) and
// black (background). Rows 0 to 24 show the unlit segments as a grey
// checkerboard; rows 25 to 49 repeat the glyphs with those pixels black.
#include <cstdint>

#include "platform/forms/StdPicture.h"
#include "platform/raster/Colour.h"
#include "platform/raster/Image.h"

namespace lcd {

class GlyphStrip {
 public:
  static constexpr int kWidth = 226;
  static constexpr int kHeight = 50;
  static constexpr int kBandHeight = 25;
  // Source rows of the two bands.
  static constexpr int kUnlitShownBand = 0;
  static constexpr int kUnlitHiddenBand = 25;

  static constexpr int kWideCells = 14;
  static constexpr int kWideWidth = 14;
  static constexpr int kNarrowCells = 6;
  static constexpr int kNarrowWidth = 5;
  static constexpr int kNarrowStart = kWideCells * kWideWidth;  // 196

  // Cells with a meaning of their own to the drawing code.
  static constexpr int kMinusCell = 10;
  static constexpr int kBlankCell = 11;
  static constexpr int kACell = 12;
  static constexpr int kPCell = 13;
  static constexpr int kPointLit = 0, kPointUnlit = 1;
  static constexpr int kColonLit = 2, kColonUnlit = 3;
  static constexpr int kTickLit = 4, kTickUnlit = 5;

  static constexpr platform::Colour kBlack = platform::Rgb(0, 0, 0);
  static constexpr platform::Colour kGrey = platform::Rgb(192, 192, 192);
  static constexpr platform::Colour kWhite = platform::Rgb(255, 255, 255);

  static constexpr int WideColumn(int cell) { return kWideWidth * cell; }
  static constexpr int NarrowColumn(int cell) { return kNarrowStart + kNarrowWidth * cell; }

  // Builds the strip from its segment and separator tables.
  static platform::Image Generate();
  // The strip as a picture shared by all who hold it; it never changes.
  static platform::PictureRef Picture();
};

}  // namespace lcd
