/*
 * Turns kernel memory text into optional byte counts in one pass over its lines. ForEachField
 * splits each line into a key and a raw value, the two public parsers pick the keys they want, and
 * TakeFirst converts a value through KilobytesAsBytes only while its field is still empty. No
 * state is kept between calls.
 */
#include "platform/os/MeminfoParser.h"

#include <limits>

#include "platform/os/AsciiText.h"

namespace platform {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

constexpr std::string_view kSpace = " \t\r";

// The kilobyte count at the start of `value`, as bytes.
std::optional<std::uint64_t> KilobytesAsBytes(std::string_view value) {
  value = Trim(value, kSpace);
  std::uint64_t kilobytes = 0;
  std::size_t digits = 0;
  while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9') {
    const auto digit = static_cast<std::uint64_t>(value[digits] - '0');
    // Tested before multiplying, so the count cannot wrap: once it would pass kMax it is set to
    // kMax, and further digits leave it there.
    kilobytes = kilobytes > (kMax - digit) / 10 ? kMax : kilobytes * 10 + digit;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return kilobytes > kMax / 1024 ? kMax : kilobytes * 1024;
}

// Calls `take(key, value)` for each "key: value" line.
template <typename Take>
void ForEachField(std::string_view text, Take take) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    take(Trim(line.substr(0, colon), kSpace), line.substr(colon + 1));
  }
}

void TakeFirst(std::optional<std::uint64_t>& field, std::string_view value) {
  // A line without a number leaves the field empty, so a later line with the same key can still
  // fill it.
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

}  // namespace platform
