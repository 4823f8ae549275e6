/*
 * Reads a string value in two queries, the first for type and size, the second for the bytes, and
 * cuts the result at its first null.
 */
#include "sysinfo/RegistryText.h"

#include "platform/os/Registry.h"

namespace modSystemInfo {
namespace {

constexpr std::int16_t kTrue = -1;
constexpr std::int16_t kFalse = 0;

}  // namespace

// sText is assigned only after both queries succeed; on failure the caller's old text stays.
std::int16_t ReadRegistryString(platform::HKEY hKey, const std::string& sValueName, std::string& sText) {
  platform::DWORD type = 0;
  platform::DWORD size = 0;
  if (platform::RegQueryValueExA(hKey, sValueName.c_str(), nullptr, &type, nullptr, &size) !=
          platform::ERROR_SUCCESS ||
      type != platform::REG_SZ) {
    return kFalse;
  }
  std::string buffer(size, ' ');
  type = 0;
  if (platform::RegQueryValueExA(hKey, sValueName.c_str(), nullptr, &type,
                                 reinterpret_cast<platform::BYTE*>(buffer.data()), &size) != platform::ERROR_SUCCESS) {
    return kFalse;
  }
  sText = TrimAtNull(buffer);
  return kTrue;
}

std::int16_t CloseRegistryKey(platform::HKEY hKey) {
  return platform::RegCloseKey(hKey) == platform::ERROR_SUCCESS ? kTrue : kFalse;
}

// Without a null, find gives npos and the whole text is kept.
std::string TrimAtNull(std::string_view sText) { return std::string(sText.substr(0, sText.find('\0'))); }

}  // namespace modSystemInfo
