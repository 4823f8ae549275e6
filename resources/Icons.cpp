/*
 * Turns two character drawings into square images by looking each character up in a small palette.
 * Both drawings are checked at compile time, so the drawing loop can index them without bounds
 * tests. The image functions build a new raster on every call, while the icon functions wrap one
 * raster in a picture on first use and hand that same picture out from then on.
 */
#include "resources/Icons.h"

#include <array>
#include <string_view>

namespace resources {

namespace {

using platform::Colour;
using platform::Rgb;

// Ties one drawing character to its colour. Keys are case-sensitive: 'G' is the dark green, 'g'
// the lighter one.
struct PaletteEntry {
  char key;
  Colour colour;
};

// '.' is the button face the icons sit on.
constexpr PaletteEntry kPalette[] = {
    {'.', Rgb(192, 192, 192)}, {'G', Rgb(0, 96, 0)},     {'g', Rgb(0, 160, 0)},   {'L', Rgb(96, 255, 96)},
    {'K', Rgb(32, 32, 32)},    {'D', Rgb(96, 96, 96)},   {'W', Rgb(255, 255, 255)}, {'B', Rgb(0, 0, 224)},
    {'b', Rgb(128, 160, 255)}, {'R', Rgb(224, 0, 0)},    {'r', Rgb(255, 144, 144)},
};

using Art = std::array<std::string_view, kIconSize>;

// A chip with its pins in a green ring.
constexpr Art kIdleArt = {
    "..............GGGG..............",
    "..........GGGGggggGGGG..........",
    "........GGggggLLLLggggGG........",
    ".......GgggLLL....LLLgggG.......",
    ".....GGggLL..........LLggGG.....",
    "....GGgLL..............LLgGG....",
    "....GgLL................LLgG....",
    "...GgLL..................LLgG...",
    "..GggL.....W.W.W.W.W......LggG..",
    "..GgL......W.W.W.W.W.......LgG..",
    ".GggL.....DDDDDDDDDDDK.....LggG.",
    ".GgL....WWDKKKKKKKKKKKWW....LgG.",
    ".GgL......DKWWKKKKKKKK......LgG.",
    ".GgL....WWDKWWKKKKKKKKWW....LgG.",
    "GgL.......DKKKKKKKKKKK.......LgG",
    "GgL.....WWDKKKKKKKKKKKWW.....LgG",
    "GgL.......DKKKKKKKKKKK.......LgG",
    "GgL.....WWDKKKKKKKKKKKWW.....LgG",
    ".GgL......DKKKKKKKKKKK......LgG.",
    ".GgL....WWDKKKKKKKKKKKWW....LgG.",
    ".GgL......DKKKKKKKKKKK......LgG.",
    ".GggL.....DKKKKKKKKKKK.....LggG.",
    "..GgL......W.W.W.W.W.......LgG..",
    "..GggL.....W.W.W.W.W......LggG..",
    "...GgLL..................LLgG...",
    "....GgLL................LLgG....",
    "....GGgLL..............LLgGG....",
    ".....GGggLL..........LLggGG.....",
    ".......GgggLLL....LLLgggG.......",
    "........GGggggLLLLggggGG........",
    "..........GGGGggggGGGG..........",
    "..............GGGG..............",
};

// A globe striped with lines of latitude, its western half blue, its eastern half red.
constexpr Art kBusyArt = {
    "................................",
    "..............KKKK..............",
    "..........KKKKBBWRKKKK..........",
    "........KKKBBBBWRRRRRKKK........",
    ".......KKBBBBBBBWRRRRRRKK.......",
    "......KbbbbbbbbWrrrrrrrrrK......",
    ".....KBBBBBBBBBBWRRRRRRRRRK.....",
    "....KBBBBBBBBBBWRRRRRRRRRRRK....",
    "...KKBBBBBBBBBBBWRRRRRRRRRRKK...",
    "...KbbbbbbbbbbbWrrrrrrrrrrrrK...",
    "..KKBBBBBBBBBBBBWRRRRRRRRRRRKK..",
    "..KBBBBBBBBBBBBWRRRRRRRRRRRRRK..",
    "..KBBBBBBBBBBBBBWRRRRRRRRRRRRK..",
    "..KbbbbbbbbbbbbWrrrrrrrrrrrrrK..",
    ".KBBBBBBBBBBBBBBWRRRRRRRRRRRRRK.",
    ".KBBBBBBBBBBBBBWRRRRRRRRRRRRRRK.",
    ".KBBBBBBBBBBBBBBWRRRRRRRRRRRRRK.",
    ".KbbbbbbbbbbbbbWrrrrrrrrrrrrrrK.",
    "..KBBBBBBBBBBBBBWRRRRRRRRRRRRK..",
    "..KBBBBBBBBBBBBWRRRRRRRRRRRRRK..",
    "..KBBBBBBBBBBBBBWRRRRRRRRRRRRK..",
    "..KKbbbbbbbbbbbWrrrrrrrrrrrrKK..",
    "...KBBBBBBBBBBBBWRRRRRRRRRRRK...",
    "...KKBBBBBBBBBBWRRRRRRRRRRRKK...",
    "....KBBBBBBBBBBBWRRRRRRRRRRK....",
    ".....KbbbbbbbbbWrrrrrrrrrrK.....",
    "......KBBBBBBBBBWRRRRRRRRK......",
    ".......KKBBBBBBWRRRRRRRKK.......",
    "........KKKBBBBBWRRRRKKK........",
    "..........KKKKbWrrKKKK..........",
    "..............KKKK..............",
    "................................",
};

constexpr Colour ColourOf(char key) {
  for (const PaletteEntry& entry : kPalette) {
    if (entry.key == key) return entry.colour;
  }
  // A character with no entry draws as the button face, which is why '.' has to stay first in the
  // palette.
  return kPalette[0].colour;
}

// Sets all 1024 pixels, so nothing of the constructor's black fill remains. The row is the outer
// index: art[8][11] of the idle drawing is 'W', which makes the pixel at x 11, y 8 white.
platform::Image Draw(const Art& art) {
  platform::Image image(kIconSize, kIconSize);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) image.SetPixel(x, y, ColourOf(art[y][x]));
  }
  return image;
}

// Runs while compiling. std::array pads missing rows with empty string views, so a drawing with
// too few rows fails here just as one with a row of the wrong length does. Without the check Draw
// could index past the end of a row.
static_assert([] {
  for (const Art* art : {&kIdleArt, &kBusyArt}) {
    for (std::string_view row : *art) {
      if (row.size() != kIconSize) return false;
    }
  }
  return true;
}(), "every row of an icon is 32 pixels");

}  // namespace

// A new image on each call, so a caller may draw on it without changing the shared icon.
platform::Image IdleImage() { return Draw(kIdleArt); }
platform::Image BusyImage() { return Draw(kBusyArt); }

// The static is initialised once, on the first call, even when several threads arrive together;
// later calls skip the drawing.
platform::PictureRef IdleIcon() {
  static const platform::PictureRef icon = platform::StdPicture::FromImage(IdleImage());
  return icon;
}

platform::PictureRef BusyIcon() {
  static const platform::PictureRef icon = platform::StdPicture::FromImage(BusyImage());
  return icon;
}

}  // namespace resources
