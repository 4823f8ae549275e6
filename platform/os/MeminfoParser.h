#pragma once
// Pure parsers for the kernel's memory texts. They take the text, never a
// file, so every odd input can be fed to them literally.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The /proc/meminfo fields the memory status needs, in bytes; a field the
// text lacks (or gives no number for) is empty.
struct MeminfoRecord {
  std::optional<std::uint64_t> memTotal;
  std::optional<std::uint64_t> memFree;
  std::optional<std::uint64_t> memAvailable;
  std::optional<std::uint64_t> swapTotal;
  std::optional<std::uint64_t> swapFree;
};

// Reads "Key:   <number> kB" lines. Spacing is free, lines it does not
// understand are skipped, the first of duplicate keys counts, and numbers too
// large for 64 bits of bytes are held at the largest value.
MeminfoRecord ParseMeminfo(std::string_view text);

// The "VmSize:" line of /proc/<pid>/status, in bytes; empty when missing.
std::optional<std::uint64_t> ParseVmSize(std::string_view statusText);

// The same size from /proc/<pid>/statm, whose first number counts pages of
// `pageSize` bytes; empty when the text starts with no number. Too large a
// size is held at the largest value.
std::optional<std::uint64_t> ParseStatmSize(std::string_view statmText, std::uint64_t pageSize);

}  // namespace platform
