#pragma once
// A model of the glyph strip written apart from the code: a wide cell as a
// picture of its segment letters, each glyph as the letters it lights, and
// the separators as pictures of their lit and unlit pixels. Tests draw their
// expectations from it.
#include <array>
#include <string>
#include <string_view>

#include "platform/raster/Colour.h"
#include "platform/raster/Image.h"

namespace lcd_test {

using platform::Colour;
using platform::Image;

inline constexpr Colour kStripBlack = platform::Rgb(0, 0, 0);
inline constexpr Colour kStripGrey = platform::Rgb(192, 192, 192);
inline constexpr Colour kStripWhite = platform::Rgb(255, 255, 255);

// Which segment each pixel of a 14 x 25 wide cell belongs to.
inline constexpr std::array<std::string_view, 25> kWideArt = {
    "..............",  //  0
    "..aaaaaaaaaa..",  //  1
    ".f.aaaaaaaa.b.",  //  2
    ".ff.aaaaaa.bb.",  //  3
    ".fff......bbb.",  //  4
    ".fff......bbb.",  //  5
    ".fff......bbb.",  //  6
    ".fff......bbb.",  //  7
    ".fff......bbb.",  //  8
    ".fff......bbb.",  //  9
    ".fff......bbb.",  // 10
    "..f.gggggg.b..",  // 11
    "...gggggggg...",  // 12
    "..e.gggggg.c..",  // 13
    ".eee......ccc.",  // 14
    ".eee......ccc.",  // 15
    ".eee......ccc.",  // 16
    ".eee......ccc.",  // 17
    ".eee......ccc.",  // 18
    ".eee......ccc.",  // 19
    ".eee......ccc.",  // 20
    ".ee.dddddd.cc.",  // 21
    ".e.dddddddd.c.",  // 22
    "..dddddddddd..",  // 23
    "..............",  // 24
};

// The glyph codes the tests use for what a read-out shows:
//   '0'-'9', '-', ' ', 'A', 'P'  wide glyphs (' ' is the blank cell)
//   '.', ':', ','                point, colon and tick, lit
//   '_', ';', '\''               point, colon and tick, unlit
inline std::string_view LitSegments(char glyph) {
  switch (glyph) {
    case '0': return "abcdef";
    case '1': return "bc";
    case '2': return "abdeg";
    case '3': return "abcdg";
    case '4': return "bcfg";
    case '5': return "acdfg";
    case '6': return "acdefg";
    case '7': return "abc";
    case '8': return "abcdefg";
    case '9': return "abcdfg";
    case '-': return "g";
    case 'A': return "abcefg";
    case 'P': return "abefg";
    default: return "";
  }
}

inline bool IsNarrow(char glyph) { return std::string_view(".:,_;'").find(glyph) != std::string_view::npos; }

// Rows of a 5-wide separator: '#' marks a lit pixel in the lit picture and a
// grey one in the unlit picture.
struct NarrowRow {
  int y;
  std::string_view lit;
  std::string_view unlit;
};
inline constexpr NarrowRow kPointArt[] = {{21, ".###.", ".#.#."}, {22, ".###.", "..#.."}, {23, ".###.", ".#.#."}};
inline constexpr NarrowRow kColonArt[] = {{7, ".###.", ".#.#."},  {8, ".###.", "..#.."},  {9, ".###.", ".#.#."},
                                         {17, ".###.", ".#.#."}, {18, ".###.", "..#.."}, {19, ".###.", ".#.#."}};
inline constexpr NarrowRow kTickArt[] = {
    {2, ".###.", ".#.#."}, {3, ".###.", "..#.."}, {4, ".##..", ".#..."}, {5, ".#...", "....."}};

// The strip colour of pixel (x, y) of a glyph's cell; `unlitShown` picks the
// band (true: rows 0 to 24, false: rows 25 to 49).
inline Colour ModelPixel(char glyph, int x, int y, bool unlitShown) {
  if (IsNarrow(glyph)) {
    const bool lit = glyph == '.' || glyph == ':' || glyph == ',';
    auto rows = [&]() -> std::pair<const NarrowRow*, int> {
      if (glyph == '.' || glyph == '_') return {kPointArt, 3};
      if (glyph == ':' || glyph == ';') return {kColonArt, 6};
      return {kTickArt, 4};
    }();
    for (int i = 0; i < rows.second; ++i) {
      const NarrowRow& row = rows.first[i];
      if (row.y != y) continue;
      if ((lit ? row.lit : row.unlit)[x] != '#') return kStripBlack;
      if (lit) return kStripWhite;
      return unlitShown ? kStripGrey : kStripBlack;
    }
    return kStripBlack;
  }
  const char segment = kWideArt[y][x];
  if (segment == '.') return kStripBlack;
  if (LitSegments(glyph).find(segment) != std::string_view::npos) return kStripWhite;
  if (!unlitShown) return kStripBlack;
  // b and c take the other squares of the checkerboard.
  const bool odd = (x + y) % 2 == 1;
  const bool grey = (segment == 'b' || segment == 'c') ? !odd : odd;
  return grey ? kStripGrey : kStripBlack;
}

// The colours a read-out turns the strip's three into.
struct Colours {
  Colour fore;
  Colour back;
  Colour unlit;
  Colour Of(Colour strip) const {
    if (strip == kStripWhite) return fore;
    if (strip == kStripGrey) return unlit;
    return back;
  }
};

// One glyph's 14 x 25 or 5 x 25 cell in the given colours.
inline Image ModelCell(char glyph, bool unlitShown, const Colours& colours) {
  Image cell(IsNarrow(glyph) ? 5 : 14, 25);
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < cell.Width(); ++x) cell.SetPixel(x, y, colours.Of(ModelPixel(glyph, x, y, unlitShown)));
  return cell;
}

}  // namespace lcd_test
