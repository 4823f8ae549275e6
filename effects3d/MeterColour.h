#pragma once
// The fill colour of a load meter by its load: the monitor's meters and the
// meter widget's colour-by-load share these thresholds.
#include <cstdint>

#include "platform/raster/Colour.h"

namespace effects3d {

inline constexpr platform::Colour kMeterRed = 255;
inline constexpr platform::Colour kMeterYellow = 65535;
inline constexpr platform::Colour kMeterGreen = 65280;

// Red from 90, yellow above 70 and below 90, green otherwise.
constexpr platform::Colour MeterColour(std::int64_t load) {
  if (load >= 90) return kMeterRed;
  if (load > 70 && load < 90) return kMeterYellow;
  return kMeterGreen;
}

}  // namespace effects3d
