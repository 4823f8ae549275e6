/*
 * Builds the identification texts: owner and organization from the registry, processor and system
 * from platform queries. The registry routines go through one helper that opens the key, reads and
 * closes again, sharing the global handle and text buffer. The version routines each ask for a new
 * record, so they can be called in any order. Calls that share the globals must not overlap.
 */
#include <cstdio>
#include <string_view>

#include "platform/os/Registry.h"
#include "platform/os/SystemVersion.h"
#include "sysinfo/RegistryText.h"
#include "sysinfo/modSystemInfo.h"

namespace modSystemInfo {

platform::HKEY hRegKey = 0;
std::string sRegText;

namespace {

struct Named {
  platform::DWORD number;
  std::string_view name;
};

constexpr Named kPlatformNames[] = {
    {platform::VER_PLATFORM_WIN32s, "Win32s Subsystem on Windows 3.xx"},
    {platform::VER_PLATFORM_WIN32_WINDOWS, "Microsoft Windows 95"},
    {platform::VER_PLATFORM_WIN32_NT, "Microsoft Windows NT"},
};

// Numbers missing here are shown as they are, by GetProcessorInfo.
constexpr Named kProcessorNames[] = {
    {386, "Intel 386"},     {486, "Intel 486"},     {586, "Pentium"},         {2000, "Mips R2000"},
    {3000, "Mips R3000"},   {4000, "Mips R4000"},   {21064, "Alpha 21064"},
};

// A record all zero but its size: when the call fails the routines still
// format it, as zeros.
platform::OSVERSIONINFOA FreshVersion(platform::BOOL* result = nullptr) {
  // The size is filled in before the call, which takes the record's size from it.
  platform::OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof(platform::OSVERSIONINFOA);
  const platform::BOOL ok = platform::GetVersionExA(&version);
  if (result != nullptr) *result = ok;
  return version;
}

// Both registry routines share sRegText, so a value that cannot be read
// must not let the other routine's text through: the fallback is returned
// for an unopenable key and an unreadable value alike.
std::string ReadCurrentVersionText(const char* valueName, const char* fallback) {
  if (platform::RegOpenKeyExA(platform::HKEY_LOCAL_MACHINE, std::string(platform::kCurrentVersionKey).c_str(), 0,
                              platform::KEY_QUERY_VALUE, &hRegKey) != platform::ERROR_SUCCESS) {
    return fallback;
  }
  const bool read = ReadRegistryString(hRegKey, valueName, sRegText) != 0;
  // Closed on both outcomes of the read, before the text is chosen, so no path leaves the key
  // open.
  CloseRegistryKey(hRegKey);
  return read ? sRegText : fallback;
}

}  // namespace

std::string GetRegisteredOwner() { return ReadCurrentVersionText("RegisteredOwner", "Not on network..."); }

std::string GetRegisteredOrganization() { return ReadCurrentVersionText("RegisteredOrganization", "Not listed..."); }

std::string GetProcessorInfo() {
  platform::SYSTEM_INFO info{};
  platform::GetSystemInfo(&info);
  // The number stands in until a table entry replaces it: one processor of type 586 gives "1
  // Pentium  Processor", an unlisted 999 gives "1  999  Processor".
  std::string name = std::to_string(info.dwProcessorType);
  for (const Named& entry : kProcessorNames) {
    if (entry.number == info.dwProcessorType) name = entry.name;
  }
  return std::to_string(info.dwNumberOfProcessors) + "  " + name + "  Processor";
}

std::string GetOSName() {
  platform::BOOL ok = platform::FALSE;
  const platform::OSVERSIONINFOA version = FreshVersion(&ok);
  // Without this a failed call would leave platform number 0 to be looked up as if it had been
  // reported.
  if (ok == platform::FALSE) return {};
  for (const Named& entry : kPlatformNames) {
    if (entry.number == version.dwPlatformId) return std::string(entry.name);
  }
  // Here the name comes from the record's fixed-size text field, cut at its first null.
  if (version.dwPlatformId == platform::VER_PLATFORM_LINUX) {
    return TrimAtNull(std::string_view(version.szCSDVersion.data(), version.szCSDVersion.size()));
  }
  return {};
}

// Keeps the low 16 bits: 67109975 (0x04000457) gives 1111.
std::string GetOSBuild() { return "Build:  " + std::to_string(FreshVersion().dwBuildNumber % 65536); }

std::string GetOSVersion() {
  const platform::OSVERSIONINFOA version = FreshVersion();
  char minor[16];
  // At least two digits: 4 and 0 give "4.00", 4 and 10 give "4.10".
  std::snprintf(minor, sizeof minor, "%02u", static_cast<unsigned>(version.dwMinorVersion));
  return "Version:  " + std::to_string(version.dwMajorVersion) + "." + minor;
}

}  // namespace modSystemInfo
