#include "automation/Rounding.h"

#include <limits>

#include "automation/AutomationError.h"

namespace automation {

namespace {
template <typename T>
T RoundInto(double value) {
  const double rounded = RoundHalfEven(value);
  if (!(rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max())) {
    RuntimeError::Raise(RuntimeError::kOverflow);  // NaN lands here too
  }
  return static_cast<T>(rounded);
}
}  // namespace

std::int16_t ToInteger(double value) { return RoundInto<std::int16_t>(value); }
std::int32_t ToLong(double value) { return RoundInto<std::int32_t>(value); }

std::int64_t IntDiv(std::int64_t a, std::int64_t b) {
  if (b == 0) RuntimeError::Raise(11);
  if (b == -1) return -a;  // avoids the one overflowing quotient
  return a / b;            // C++ division already truncates toward zero
}

}  // namespace automation
