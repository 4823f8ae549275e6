#pragma once
// GetVersionExA and GetSystemInfo over Linux: the kernel release from uname,
// the system's name from os-release, the processor from the machine name and
// the count of online processors.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/Win32Types.h"

namespace platform {

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  // On Linux this carries the system's name (for example "Debian GNU/Linux
  // 12"), NUL-terminated, cut to fit.
  std::array<char, 128> szCSDVersion;
};
static_assert(sizeof(OSVERSIONINFOA) == 148);

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
// Ours: outside the ids the other platforms use, so no text meant for them
// is ever shown for Linux.
inline constexpr DWORD VER_PLATFORM_LINUX = 0x4C4E5800;

struct SYSTEM_INFO {
  WORD wProcessorArchitecture;
  DWORD dwPageSize;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
};

inline constexpr WORD PROCESSOR_ARCHITECTURE_INTEL = 0;
inline constexpr WORD PROCESSOR_ARCHITECTURE_ARM = 5;
inline constexpr WORD PROCESSOR_ARCHITECTURE_AMD64 = 9;
inline constexpr WORD PROCESSOR_ARCHITECTURE_ARM64 = 12;
inline constexpr WORD PROCESSOR_ARCHITECTURE_UNKNOWN = 0xFFFF;

// Fills the record when dwOSVersionInfoSize is 148 and the kernel answers;
// returns non-zero on success and 0 on failure (the record is then left
// as it was, size included).
BOOL GetVersionExA(OSVERSIONINFOA* lpVersionInformation);
void GetSystemInfo(SYSTEM_INFO* lpSystemInfo);

// Where both calls get their records; tests install their own.
class SystemSource {
 public:
  virtual ~SystemSource() = default;
  // Fills all fields but the size; false when the version is unknown.
  virtual bool ReadVersion(OSVERSIONINFOA& version) = 0;
  virtual void ReadSystemInfo(SYSTEM_INFO& info) = 0;
};
// nullptr puts back the Linux source. The source must outlive its use.
void SetSystemSource(SystemSource* source);

struct KernelRelease {
  DWORD major = 0;
  DWORD minor = 0;
  DWORD build = 0;
};
// The first three numbers of a kernel release ("6.1.0-18-amd64" gives 6, 1
// and 0); a number that is not there is 0, one beyond 32 bits is held at
// 4294967295.
KernelRelease ParseKernelRelease(std::string_view release);

// NAME and VERSION_ID of an os-release text joined by a blank ("Debian
// GNU/Linux 12"; NAME alone when there is no VERSION_ID), else PRETTY_NAME,
// else `kernelName`. An empty value counts as missing.
std::string OsReleaseName(std::string_view osRelease, std::string_view kernelName);

// The processor type number for a uname machine name; 0 when it has none.
DWORD ProcessorTypeOfMachine(std::string_view machine);

}  // namespace platform
