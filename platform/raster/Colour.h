#pragma once
// Colours as the run time stores them: 0x00BBGGRR for an RGB colour; with the
// high bit set, the low bits index the system-colour table and the colour is
// resolved when it is drawn.
#include <cstdint>

namespace platform {

using Colour = std::uint32_t;

constexpr Colour kSystemColourFlag = 0x80000000u;

constexpr Colour Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return Colour{red} | (Colour{green} << 8) | (Colour{blue} << 16);
}
constexpr std::uint8_t RedOf(Colour c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GreenOf(Colour c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(Colour c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

constexpr bool IsSystemColour(Colour c) { return (c & kSystemColourFlag) != 0; }

// The classic desktop scheme, so every desktop (and every test) looks the same.
inline constexpr Colour kSystemColours[25] = {
    Rgb(192, 192, 192),  //  0 scroll bar
    Rgb(0, 128, 128),    //  1 desktop
    Rgb(0, 0, 128),      //  2 active title bar
    Rgb(128, 128, 128),  //  3 inactive title bar
    Rgb(192, 192, 192),  //  4 menu bar
    Rgb(255, 255, 255),  //  5 window background
    Rgb(0, 0, 0),        //  6 window frame
    Rgb(0, 0, 0),        //  7 menu text
    Rgb(0, 0, 0),        //  8 window text
    Rgb(255, 255, 255),  //  9 active title bar text
    Rgb(192, 192, 192),  // 10 active border
    Rgb(192, 192, 192),  // 11 inactive border
    Rgb(128, 128, 128),  // 12 application workspace
    Rgb(0, 0, 128),      // 13 highlight
    Rgb(255, 255, 255),  // 14 highlight text
    Rgb(192, 192, 192),  // 15 button face
    Rgb(128, 128, 128),  // 16 button shadow
    Rgb(128, 128, 128),  // 17 grey text
    Rgb(0, 0, 0),        // 18 button text
    Rgb(192, 192, 192),  // 19 inactive title bar text
    Rgb(255, 255, 255),  // 20 3-D highlight
    Rgb(0, 0, 0),        // 21 3-D dark shadow
    Rgb(223, 223, 223),  // 22 3-D light
    Rgb(0, 0, 0),        // 23 tool tip text
    Rgb(255, 255, 225),  // 24 tool tip background
};

// The RGB value a colour draws as. An unknown system index draws black; the
// stray fourth byte of an RGB value is dropped.
constexpr Colour ResolveColour(Colour c) {
  if (IsSystemColour(c)) {
    const Colour index = c & 0xFFFFFFu;
    return index < 25 ? kSystemColours[index] : Colour{0};
  }
  return c & 0x00FFFFFFu;
}

}  // namespace platform
