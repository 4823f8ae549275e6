#pragma once
// The arithmetic of the memory refresh: reading a routine's text back as a
// number and the load percentages (the meter colour by load is
// effects3d/MeterColour.h).
#include <cstdint>
#include <string_view>

namespace app {

// The leading decimal number of a text (leading blanks skipped, reading
// stops at the first character that cannot continue it; no number gives 0),
// rounded half to even. Carried in 64 bits: today's memory sizes do not fit 32.
std::int64_t ReadLeadingNumber(std::string_view text);

// (total - free) / total as a whole percentage, halves to even. A total of 0
// (no paging memory at all) gives 0.
std::int64_t LoadPercent(std::int64_t total, std::int64_t free);

}  // namespace app
