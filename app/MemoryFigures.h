#pragma once
// The arithmetic of the memory refresh: reading a routine's text back as a
// number, the load percentages and the meter colour by load.
#include <cstdint>
#include <string_view>

#include "platform/raster/Colour.h"

namespace app {

// The leading decimal number of a text (leading blanks skipped, reading
// stops at the first character that cannot continue it; no number gives 0),
// rounded half to even. Carried in 64 bits: today's memory sizes do not fit 32.
std::int64_t ReadLeadingNumber(std::string_view text);

// (total - free) / total as a whole percentage, halves to even. A total of 0
// (no paging memory at all) gives 0.
std::int64_t LoadPercent(std::int64_t total, std::int64_t free);

inline constexpr platform::Colour kMeterRed = 255;
inline constexpr platform::Colour kMeterYellow = 65535;
inline constexpr platform::Colour kMeterGreen = 65280;

// Red from 90, yellow above 70 and below 90, green otherwise.
constexpr platform::Colour MeterColour(std::int64_t load) {
  if (load >= 90) return kMeterRed;
  if (load > 70 && load < 90) return kMeterYellow;
  return kMeterGreen;
}

}  // namespace app
