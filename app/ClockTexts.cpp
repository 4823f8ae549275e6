/*
 * Cuts date and time parts to two digits each and joins them into the read-out texts. For the sign
 * between the clock's parts, LocaleTimeSeparator formats a sample time in the environment's locale
 * and passes it to TimeSeparatorOf, which scans past the first number. The caller hands that sign
 * to TimeText.
 */
#include "app/ClockTexts.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace app {

namespace {

std::string TwoDigits(int value) {
  // Keeps the last two digits: 2024 gives "24" and 7 gives "07". The value must not be negative.
  const int v = value % 100;
  return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsAsciiSign(char c) {
  return (c >= '!' && c <= '~') && !IsDigit(c) && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z');
}

}  // namespace

std::string DateText(const platform::DateTime& now) {
  return TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" + TwoDigits(now.year);
}

std::string TimeText(const platform::DateTime& now, char separator) {
  return TwoDigits(now.hour) + separator + TwoDigits(now.minute) + separator + TwoDigits(now.second);
}

char TimeSeparatorOf(std::string_view formattedTime) {
  std::size_t i = 0;
  while (i < formattedTime.size() && !IsDigit(formattedTime[i])) ++i;
  if (i == formattedTime.size()) return ':';
  while (i < formattedTime.size() && IsDigit(formattedTime[i])) ++i;
  // "13.24.35" gives '.', but a letter, as in "13h24", or a non-ASCII byte gives the colon.
  if (i < formattedTime.size() && IsAsciiSign(formattedTime[i])) return formattedTime[i];
  return ':';
}

char LocaleTimeSeparator() {
  try {
    std::tm sample{};
    sample.tm_year = 100;
    sample.tm_mday = 1;
    sample.tm_hour = 13;
    sample.tm_min = 24;
    sample.tm_sec = 35;
    std::ostringstream text;
    text.imbue(std::locale(""));
    text << std::put_time(&sample, "%X");
    return TimeSeparatorOf(text.str());
  } catch (const std::runtime_error&) {
    return ':';  // the environment names a locale this machine lacks
  }
}

}  // namespace app
