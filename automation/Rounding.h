#pragma once
// The run time's rounding: a real becomes a whole number with halves going to
// the even neighbour (10.5 gives 10, 11.5 gives 12); integer division drops
// the fraction toward zero.
#include <cmath>
#include <cstdint>

namespace automation {

inline double RoundHalfEven(double value) { return std::nearbyint(value); }  // FE_TONEAREST

// Rounds half to even and raises error 6 (Overflow) outside the range.
std::int16_t ToInteger(double value);
std::int32_t ToLong(double value);

// `a \ b` on whole numbers, truncating toward zero; raises 11 on b == 0.
std::int64_t IntDiv(std::int64_t a, std::int64_t b);

}  // namespace automation
