/*
 * Turns the memory routines' texts into 64-bit numbers and computes the used share of a total.
 * Whole numbers are converted directly; fractions and whole numbers beyond 64 bits go through a
 * double.
 */
#include "app/MemoryFigures.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "automation/Rounding.h"

namespace app {

std::int64_t ReadLeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      number += c;
    } else if (c == '.' && !point) {
      point = true;
      number += c;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  if (!point) {
    // Whole numbers stay exact beyond a double's 53 bits.
    errno = 0;
    const long long value = std::strtoll(number.c_str(), nullptr, 10);
    // An overflowing number falls through to the limits below: twenty nines give the largest
    // 64-bit value.
    if (errno == 0) return value;
  }
  double parsed = 0;
  // from_chars does not accept a leading plus sign.
  const char* first = number.data() + (number[0] == '+' ? 1 : 0);
  std::from_chars(first, number.data() + number.size(), parsed);  // a full stop, whatever the locale
  const double value = automation::RoundHalfEven(parsed);
  // Stops just short of 2^63, about 9.22e18, since casting a double beyond the range is undefined.
  if (value >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

std::int64_t LoadPercent(std::int64_t total, std::int64_t free) {
  if (total == 0) return 0;
  // Subtracting as doubles cannot overflow, even with a negative free amount.
  const double used = static_cast<double>(total) - static_cast<double>(free);
  return static_cast<std::int64_t>(automation::RoundHalfEven(used / static_cast<double>(total) * 100.0));
}

}  // namespace app
