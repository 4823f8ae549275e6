#pragma once
// Twips and the scale modes a surface can count in. Fifteen twips make a
// pixel on the design screen, at every resolution, so layouts never move.
#include <cstdint>

namespace platform {

enum class ScaleMode : std::int16_t {
  User = 0,
  Twips = 1,
  Points = 2,
  Pixels = 3,
  Characters = 4,
  Inches = 5,
  Millimeters = 6,
  Centimeters = 7,
};

inline constexpr double kTwipsPerPixel = 15.0;

// Twips in one unit of a scale mode (characters: 120 across; user scales count in twips).
constexpr double TwipsPerUnit(ScaleMode mode) {
  switch (mode) {
    case ScaleMode::Points: return 20.0;
    case ScaleMode::Pixels: return kTwipsPerPixel;
    case ScaleMode::Characters: return 120.0;
    case ScaleMode::Inches: return 1440.0;
    case ScaleMode::Millimeters: return 1440.0 / 25.4;
    case ScaleMode::Centimeters: return 1440.0 / 2.54;
    case ScaleMode::User:
    case ScaleMode::Twips: break;
  }
  return 1.0;
}

// The scale mode a stored number names, or nothing for a number outside 0 to 7.
constexpr bool IsScaleMode(int value) { return value >= 0 && value <= 7; }

// The nearest whole pixel, halves to even.
int PixelsFromTwips(double twips);

namespace Screen {
constexpr double TwipsPerPixelX() { return kTwipsPerPixel; }
constexpr double TwipsPerPixelY() { return kTwipsPerPixel; }
}  // namespace Screen

}  // namespace platform
