/*
 * Turns the kernel's memory texts into byte counts, with an empty optional for a number that isn't
 * there. The keyed texts are split into fields, and each wanted key hands its value to a parser
 * that keeps the first number found. The page-count text has no keys and goes straight to the
 * number parser. Both ways end in the same capped multiplication, so a huge count never wraps to a
 * small one.
 */
#include "platform/os/MeminfoParser.h"

#include <limits>

#include "platform/os/AsciiText.h"

namespace platform {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

constexpr std::string_view kSpace = " \t\r";

// The whole number at the start of `value` (after blanks), held at the
// largest value when it is too large.
std::optional<std::uint64_t> LeadingCount(std::string_view value) {
  value = Trim(value, kSpace);
  std::uint64_t count = 0;
  std::size_t digits = 0;
  while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9') {
    const auto digit = static_cast<std::uint64_t>(value[digits] - '0');
    // Tested before multiplying, since the product could already have wrapped. Once held at kMax,
    // further digits keep it there.
    count = count > (kMax - digit) / 10 ? kMax : count * 10 + digit;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return count;
}

// `count` units of `unit` bytes, held at the largest value.
std::uint64_t Bytes(std::uint64_t count, std::uint64_t unit) {
  // The zero test guards the division; a unit of 0 gives 0.
  return unit != 0 && count > kMax / unit ? kMax : count * unit;
}

// The kilobyte count at the start of `value`, as bytes.
std::optional<std::uint64_t> KilobytesAsBytes(std::string_view value) {
  const auto kilobytes = LeadingCount(value);
  if (!kilobytes) return std::nullopt;
  // The unit text is not checked: "16 kB" and "16" both give 16384.
  return Bytes(*kilobytes, 1024);
}

// Calls `take(key, value)` for each "key: value" line.
template <typename Take>
void ForEachField(std::string_view text, Take take) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Without a final newline `end` is npos, and npos + 1 wraps to 0: nothing would be removed and
    // the loop would not end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    take(Trim(line.substr(0, colon), kSpace), line.substr(colon + 1));
  }
}

void TakeFirst(std::optional<std::uint64_t>& field, std::string_view value) {
  // A line without a number leaves the field empty, so a later duplicate can still fill it.
  if (!field) field = KilobytesAsBytes(value);
}

}  // namespace

MeminfoRecord ParseMeminfo(std::string_view text) {
  MeminfoRecord record;
  ForEachField(text, [&record](std::string_view key, std::string_view value) {
    if (key == "MemTotal") TakeFirst(record.memTotal, value);
    else if (key == "MemFree") TakeFirst(record.memFree, value);
    else if (key == "MemAvailable") TakeFirst(record.memAvailable, value);
    else if (key == "SwapTotal") TakeFirst(record.swapTotal, value);
    else if (key == "SwapFree") TakeFirst(record.swapFree, value);
  });
  return record;
}

std::optional<std::uint64_t> ParseVmSize(std::string_view statusText) {
  std::optional<std::uint64_t> size;
  ForEachField(statusText, [&size](std::string_view key, std::string_view value) {
    if (key == "VmSize") TakeFirst(size, value);
  });
  return size;
}

std::optional<std::uint64_t> ParseStatmSize(std::string_view statmText, std::uint64_t pageSize) {
  const auto pages = LeadingCount(statmText);
  if (!pages) return std::nullopt;
  // "2500 300" with 4096-byte pages gives 10240000; parsing stops at the blank.
  return Bytes(*pages, pageSize);
}

}  // namespace platform
