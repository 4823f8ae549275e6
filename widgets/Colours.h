#pragma once
// Between the display classes' colours (0x00BBGGRR, or a system colour) and QColor.
#include <QColor>
#include <cstdint>

#include "platform/raster/Colour.h"

namespace tarnwick {

inline QColor ToQColor(platform::Colour colour) {
  const platform::Colour rgb = platform::ResolveColour(colour);
  return QColor(platform::RedOf(rgb), platform::GreenOf(rgb), platform::BlueOf(rgb));
}

inline platform::Colour FromQColor(const QColor& colour) {
  return platform::Rgb(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                       static_cast<std::uint8_t>(colour.blue()));
}

}  // namespace tarnwick
