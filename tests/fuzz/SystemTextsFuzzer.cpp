// The kernel and system texts the memory and version readings parse:
// /proc/meminfo, /proc/self/status, os-release and the kernel release. Each
// is fed raw bytes, where the record it gives must still be sound, and a text
// built from known parts, where it must give back exactly those parts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/MeminfoParser.h"
#include "platform/os/MemoryStatus.h"
#include "platform/os/SystemVersion.h"
#include "tests/fuzz/Check.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

using fuzz::Quoted;
using std::uint64_t;

constexpr std::size_t kTextLimit = 4096;
constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

std::string Show(std::optional<uint64_t> value) { return value ? std::to_string(*value) : "(none)"; }

// The record composed from any parsed parts keeps its promises: no free
// amount above its total, the load a rounded percentage of what is used.
void CheckComposed(fuzz::FuzzInput& input, const platform::MeminfoRecord& record, std::optional<uint64_t> vmSize) {
  const uint64_t userSpace = input.Bits<uint64_t>();
  const std::optional<uint64_t> limit =
      input.Bool() ? std::optional<uint64_t>(input.Bits<uint64_t>()) : std::nullopt;
  const platform::MEMORYSTATUS s = platform::ComposeMemoryStatus(record, vmSize, userSpace, limit);
  const std::string what = "total " + Show(record.memTotal) + " available " + Show(record.memAvailable) + " free " +
                           Show(record.memFree) + " load " + std::to_string(s.dwMemoryLoad);
  FUZZ_CHECK(s.dwLength == sizeof(platform::MEMORYSTATUS), what);
  FUZZ_CHECK(s.dwAvailPhys <= s.dwTotalPhys && s.dwAvailPageFile <= s.dwTotalPageFile, what);
  FUZZ_CHECK(s.dwAvailVirtual <= s.dwTotalVirtual && s.dwTotalVirtual <= userSpace, what);
  FUZZ_CHECK(s.dwTotalPhys == record.memTotal.value_or(0), what);
  FUZZ_CHECK(s.dwMemoryLoad <= 100, what);
  if (s.dwTotalPhys == 0) {
    FUZZ_CHECK(s.dwMemoryLoad == 0, what);
  } else {
    const double share = 100.0 * static_cast<double>(s.dwTotalPhys - s.dwAvailPhys) / static_cast<double>(s.dwTotalPhys);
    FUZZ_CHECK(std::fabs(static_cast<double>(s.dwMemoryLoad) - share) <= 0.5 + 1e-9, what);
  }
}

// A decimal count of up to 24 digits and what it is worth in bytes,
// held at the largest value when it does not fit.
struct Count {
  std::string text;
  uint64_t bytes;
};
Count MakeCount(fuzz::FuzzInput& input) {
  const int digits = static_cast<int>(input.Range(1, 24));
  Count count{std::string(), 0};
  bool saturated = false;
  uint64_t kilobytes = 0;
  for (int i = 0; i < digits; ++i) {
    const auto digit = static_cast<uint64_t>(input.Range(0, 9));
    count.text += static_cast<char>('0' + digit);
    if (!saturated) {
      saturated = __builtin_mul_overflow(kilobytes, uint64_t{10}, &kilobytes) ||
                  __builtin_add_overflow(kilobytes, digit, &kilobytes);
    }
  }
  uint64_t bytes = 0;
  count.bytes = saturated || __builtin_mul_overflow(kilobytes, uint64_t{1024}, &bytes) ? kMax : bytes;
  return count;
}

std::string Blanks(fuzz::FuzzInput& input) { return std::string(static_cast<std::size_t>(input.Range(0, 3)), input.Bool() ? ' ' : '\t'); }

// Lines of "Key: count kB" among look-alikes and noise; the first line of a
// key that carries a count is the one that counts.
void CheckBuiltFields(fuzz::FuzzInput& input) {
  static constexpr std::string_view kKeys[] = {"MemTotal", "MemFree", "MemAvailable", "SwapTotal", "SwapFree",
                                               "VmSize"};
  static constexpr std::string_view kLookalikes[] = {"memtotal", "MemTotalX", "Mem Total", "VmSizeMax", "SwapFre",
                                                     "HugePages_Total", ""};
  std::optional<uint64_t> expected[6];
  std::string text;
  const int lines = static_cast<int>(input.Range(0, 24));
  for (int i = 0; i < lines; ++i) {
    const std::uint8_t kind = input.Byte();
    const std::string_view lineEnd = kind & 0x80 ? "\r\n" : "\n";
    if ((kind & 0x70) == 0x70) {  // noise: anything but a line end
      std::string noise = input.Text(32);
      // Without a colon or line end it is no field at all.
      std::replace(noise.begin(), noise.end(), '\n', ' ');
      std::replace(noise.begin(), noise.end(), ':', ' ');
      text += noise;
    } else if ((kind & 0x70) == 0x60) {
      text += std::string(kLookalikes[input.Range(0, 6)]) + ":" + Blanks(input) + MakeCount(input).text + " kB";
    } else {
      const auto key = static_cast<std::size_t>(input.Range(0, 5));
      text += Blanks(input) + std::string(kKeys[key]) + Blanks(input) + ":" + Blanks(input);
      if (kind & 1) {
        text += "none";
      } else {
        const Count count = MakeCount(input);
        text += count.text + (kind & 2 ? "" : " kB");
        if (!expected[key]) expected[key] = count.bytes;
      }
      text += Blanks(input);
    }
    text += lineEnd;
  }
  const platform::MeminfoRecord record = platform::ParseMeminfo(text);
  const std::optional<uint64_t> got[] = {record.memTotal, record.memFree, record.memAvailable, record.swapTotal,
                                         record.swapFree};
  for (std::size_t key = 0; key < 5; ++key) {
    FUZZ_CHECK(got[key] == expected[key], std::string(kKeys[key]) + " reads " + Show(got[key]) + ", expected " +
                                              Show(expected[key]) + " in " + Quoted(text));
  }
  const std::optional<uint64_t> vmSize = platform::ParseVmSize(text);
  FUZZ_CHECK(vmSize == expected[5], "VmSize reads " + Show(vmSize) + ", expected " + Show(expected[5]) + " in " +
                                        Quoted(text));
  CheckComposed(input, record, vmSize);
}

// "major.minor.build" and a suffix that starts with no digit or point
// reads back as those three numbers.
void CheckKernelRelease(fuzz::FuzzInput& input) {
  const std::string raw = input.Text(64);
  const platform::KernelRelease any = platform::ParseKernelRelease(raw);
  // The numbers are the text's own leading ones (or the largest), so each is written in it.
  if (any.major != 0 && any.major != 0xFFFFFFFFu) FUZZ_CHECK(raw.find(std::to_string(any.major)) != std::string::npos, Quoted(raw));

  const std::uint32_t numbers[] = {input.Bits<std::uint32_t>(), input.Bits<std::uint32_t>(),
                                   input.Bits<std::uint32_t>()};
  const int given = static_cast<int>(input.Range(1, 3));
  std::string release = std::to_string(numbers[0]);
  for (int i = 1; i < given; ++i) release += "." + std::to_string(numbers[i]);
  std::string suffix = input.Text(16);
  if (!suffix.empty() && ((suffix[0] >= '0' && suffix[0] <= '9') || suffix[0] == '.')) suffix[0] = '-';
  release += suffix;
  const platform::KernelRelease parsed = platform::ParseKernelRelease(release);
  FUZZ_CHECK(parsed.major == numbers[0] && parsed.minor == (given > 1 ? numbers[1] : 0) &&
                 parsed.build == (given > 2 ? numbers[2] : 0),
             Quoted(release) + " reads " + std::to_string(parsed.major) + "." + std::to_string(parsed.minor) + "." +
                 std::to_string(parsed.build));
}

// Any os-release text gives one line of name; a name written with the
// shell's double or single quotes reads back as itself (with the version
// after it when it is NAME).
void CheckOsRelease(fuzz::FuzzInput& input) {
  const std::string kernel = input.Bool() ? "Linux" : "";
  const std::string raw = input.Text(kTextLimit);
  const std::string any = platform::OsReleaseName(raw, kernel);
  FUZZ_CHECK(any.find('\n') == std::string::npos, Quoted(raw) + " gives " + Quoted(any));
  if (any != kernel) {
    FUZZ_CHECK(raw.find("NAME=") != std::string::npos, Quoted(raw) + " gives " + Quoted(any));
  }

  std::string name = input.Text(48);
  name.erase(std::remove(name.begin(), name.end(), '\n'), name.end());
  if (name.empty()) return;
  const bool single = input.Bool() && name.find('\'') == std::string::npos;
  std::string quoted;
  if (single) {
    quoted = "'" + name + "'";
  } else {
    quoted = "\"";
    for (const char c : name) {
      if (c == '"' || c == '\\' || c == '$' || c == '`') quoted += '\\';
      quoted += c;
    }
    quoted += '"';
  }
  // NAME comes with VERSION_ID when there is one; PRETTY_NAME stands alone.
  const bool pretty = input.Bool();
  const bool version = input.Bool();
  const std::string text = "ID=test\n# " + name + "\n" + (pretty ? "PRETTY_NAME=" : "NAME=") + quoted + "\n" +
                           (version ? "VERSION_ID=\"12\"\n" : "");
  const std::string expected = !pretty && version ? name + " 12" : name;
  const std::string read = platform::OsReleaseName(text, kernel);
  FUZZ_CHECK(read == expected, Quoted(text) + " gives " + Quoted(read));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  switch (input.Byte() % 4) {
    case 0: {
      const std::string text = input.Text(kTextLimit);
      CheckComposed(input, platform::ParseMeminfo(text), platform::ParseVmSize(text));
      break;
    }
    case 1:
      CheckBuiltFields(input);
      break;
    case 2:
      CheckKernelRelease(input);
      break;
    case 3:
      CheckOsRelease(input);
      break;
  }
  return 0;
}
