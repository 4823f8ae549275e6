#pragma once
// The dot-matrix character set of the message sign: 95 printable characters
// (codes 32 to 126) in cells of 6 x 9 dots, each dot 3 x 3 pixels, laid out
// as 5 rows of 19 cells in a 345 x 136 picture. The set exists with the unlit
// dots drawn as faint grey marks (grid) and with them left black (no grid).
#include <array>
#include <cstdint>

#include "platform/raster/Image.h"

namespace msgdisplay {

class CharacterSet {
 public:
  static constexpr int kWidth = 345;
  static constexpr int kHeight = 136;
  static constexpr int kDotPitch = 3;
  static constexpr int kCellWidth = 18;   // 6 dots
  static constexpr int kCellHeight = 27;  // 9 dots
  static constexpr int kCellsPerRow = 19;
  static constexpr int kFirstCode = 32;
  static constexpr int kLastCode = 126;

  static constexpr platform::Colour kLit = 0x00FFFFFF;
  static constexpr platform::Colour kUnlitGrey = 0x00C0C0C0;
  static constexpr platform::Colour kDark = 0x00000000;

  // One printable character: seven glyph rows from the top, bit 4 the
  // leftmost of the five glyph columns.
  struct Glyph {
    char character;
    std::array<std::uint8_t, 7> rows;
  };
  static const std::array<Glyph, 95>& Glyphs();

  // The two pictures, generated once from the glyph table.
  static const platform::Image& Grid();
  static const platform::Image& NoGrid();
  static platform::Image Build(bool showGrid);

  // The top-left pixel of a character's cell. Codes outside 32 to 126 have no
  // cell of their own and get the blank space cell at (0, 0).
  struct Cell {
    std::int16_t nX;
    std::int16_t nY;
  };
  static Cell LocateCharacter(int code);
};

}  // namespace msgdisplay
