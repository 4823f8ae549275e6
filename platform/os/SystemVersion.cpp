/*
 * Fills the Win32 version and system information structures from a replaceable source, by default
 * the running Linux system. That source combines uname, sysconf and the os-release file, and
 * leaves the parsing of the kernel release and the distribution label to functions that work on
 * text alone. The public calls let the source fill a local structure and copy it to the caller
 * only afterwards, so a failed version read leaves the caller's structure untouched.
 */
#include "platform/os/SystemVersion.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/os/AsciiText.h"
#include "platform/os/FileContents.h"

namespace platform {
namespace {

struct MachineType {
  std::string_view machine;
  DWORD type;
  WORD architecture;
};

// Names must match uname's machine field exactly, including case. i686 reports 586 like i586, and
// the ARM entries have type 0, so only their architecture tells them from an unknown machine.
constexpr MachineType kMachineTypes[] = {
    {"i386", 386, PROCESSOR_ARCHITECTURE_INTEL},
    {"i486", 486, PROCESSOR_ARCHITECTURE_INTEL},
    {"i586", 586, PROCESSOR_ARCHITECTURE_INTEL},
    {"i686", 586, PROCESSOR_ARCHITECTURE_INTEL},
    {"x86_64", 8664, PROCESSOR_ARCHITECTURE_AMD64},
    {"aarch64", 0, PROCESSOR_ARCHITECTURE_ARM64},
    {"armv7l", 0, PROCESSOR_ARCHITECTURE_ARM},
};

const MachineType* FindMachine(std::string_view machine) {
  for (const MachineType& entry : kMachineTypes) {
    if (entry.machine == machine) return &entry;
  }
  return nullptr;
}

// An os-release value: shell-style, optionally quoted, with backslash
// escapes inside double quotes.
std::string UnquoteShellValue(std::string_view value) {
  // The length check keeps a lone quote character from being taken as both the opening and the
  // closing one.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    const char quote = value.front();
    value = value.substr(1, value.size() - 2);
    if (quote == '\'') return std::string(value);
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
      // The backslash is skipped and the next character taken as it is, so \" gives a quote and \n
      // gives the letter n. A backslash at the very end has nothing to escape and is kept.
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      text += value[i];
    }
    return text;
  }
  return std::string(value);
}

void CopyName(std::array<char, 128>& field, std::string_view name) {
  field.fill('\0');
  // At most 127 characters are copied; the fill above has already put a NUL behind them.
  const std::size_t length = std::min(name.size(), field.size() - 1);
  std::memcpy(field.data(), name.data(), length);
}

class LinuxSystem final : public SystemSource {
 public:
  bool ReadVersion(OSVERSIONINFOA& version) override {
    struct utsname names {};
    if (::uname(&names) != 0) return false;
    const KernelRelease release = ParseKernelRelease(names.release);
    version.dwMajorVersion = release.major;
    version.dwMinorVersion = release.minor;
    version.dwBuildNumber = release.build;
    version.dwPlatformId = VER_PLATFORM_LINUX;
    FileRead osRelease = ReadFileContents("/etc/os-release", kOsReleaseLimit);
    // The second path is tried whenever the first cannot be read in full as Ok, not just when it
    // is absent.
    if (osRelease.status != ReadStatus::Ok) osRelease = ReadFileContents("/usr/lib/os-release", kOsReleaseLimit);
    CopyName(version.szCSDVersion, OsReleaseName(osRelease.text, names.sysname));
    return true;
  }

  void ReadSystemInfo(SYSTEM_INFO& info) override {
    struct utsname names {};
    const MachineType* machine = ::uname(&names) == 0 ? FindMachine(names.machine) : nullptr;
    info.wProcessorArchitecture = machine != nullptr ? machine->architecture : PROCESSOR_ARCHITECTURE_UNKNOWN;
    info.dwProcessorType = machine != nullptr ? machine->type : 0;
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 when it cannot tell, so a count of 1 is reported, and likewise a page size
    // of 4096 below.
    info.dwNumberOfProcessors = processors > 0 ? static_cast<DWORD>(processors) : 1;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    info.dwPageSize = pageSize > 0 ? static_cast<DWORD>(pageSize) : 4096;
  }

 private:
  static constexpr std::size_t kOsReleaseLimit = 64 * 1024;
};

LinuxSystem linuxSource;
SystemSource* currentSource = &linuxSource;

}  // namespace

BOOL GetVersionExA(OSVERSIONINFOA* lpVersionInformation) {
  // The size must match exactly, so the caller has to set dwOSVersionInfoSize before the call.
  if (lpVersionInformation == nullptr || lpVersionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    return FALSE;
  }
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  if (!currentSource->ReadVersion(version)) return FALSE;
  // The source had write access to the whole structure, so the size is set again and the label's
  // last byte forced to NUL, whatever it stored there.
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  version.szCSDVersion.back() = '\0';
  *lpVersionInformation = version;
  return TRUE;
}

void GetSystemInfo(SYSTEM_INFO* lpSystemInfo) {
  if (lpSystemInfo == nullptr) return;
  SYSTEM_INFO info{};
  currentSource->ReadSystemInfo(info);
  *lpSystemInfo = info;
}

// Only the pointer is kept, so a source must outlive its use; nullptr brings back the Linux one.
void SetSystemSource(SystemSource* source) { currentSource = source != nullptr ? source : &linuxSource; }

// Reads up to three dot-separated numbers and leaves the absent ones 0: "5.15.0-91" gives 5, 15, 0
// and "6.1-rc2" gives 6, 1, 0.
KernelRelease ParseKernelRelease(std::string_view release) {
  constexpr DWORD kDwordMax = 0xFFFFFFFFu;
  DWORD numbers[3] = {0, 0, 0};
  std::size_t at = 0;
  for (DWORD& number : numbers) {
    std::size_t digits = 0;
    while (at < release.size() && release[at] >= '0' && release[at] <= '9') {
      // A number too large for 32 bits is held at the largest, not wrapped
      // round to some small version.
      const auto digit = static_cast<DWORD>(release[at] - '0');
      // Testing before multiplying avoids the overflow itself. After 429496729, a 5 still fits and
      // gives 4294967295, while a 6 goes to the maximum; further digits then leave it there.
      number = number > (kDwordMax - digit) / 10 ? kDwordMax : number * 10 + digit;
      ++at;
      ++digits;
    }
    // "6.1" has no third number, and "6.1-rc2" none either: the text after
    // the numbers is the distribution's, not a build.
    if (digits == 0 || at >= release.size() || release[at] != '.') break;
    ++at;
  }
  return {numbers[0], numbers[1], numbers[2]};
}

std::string OsReleaseName(std::string_view osRelease, std::string_view kernelName) {
  std::string pretty, name, versionId;
  while (!osRelease.empty()) {
    const auto end = osRelease.find('\n');
    const std::string_view line = Trim(osRelease.substr(0, end), " \t\r");
    // The rest moves on before any continue below, so a skipped line cannot hold the loop in
    // place.
    osRelease.remove_prefix(end == std::string_view::npos ? osRelease.size() : end + 1);
    const auto equals = line.find('=');
    if (line.empty() || line.front() == '#' || equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    std::string* slot = key == "NAME"         ? &name
                        : key == "VERSION_ID" ? &versionId
                        : key == "PRETTY_NAME" ? &pretty
                                               : nullptr;
    // The first non-empty assignment of a key wins; an empty one leaves the slot open for a later
    // line.
    if (slot != nullptr && slot->empty()) *slot = UnquoteShellValue(line.substr(equals + 1));
  }
  // NAME and VERSION_ID stay short enough for the label; PRETTY_NAME often
  // adds a code name in brackets that the label would cut.
  if (!name.empty()) return versionId.empty() ? name : name + " " + versionId;
  if (!pretty.empty()) return pretty;
  return std::string(kernelName);
}

// Zero stands both for a machine not in the table and for the ARM entries.
DWORD ProcessorTypeOfMachine(std::string_view machine) {
  const MachineType* entry = FindMachine(machine);
  return entry != nullptr ? entry->type : 0;
}

}  // namespace platform
