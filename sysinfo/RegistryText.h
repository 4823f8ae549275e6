#pragma once
// Text values out of the registry, for the identification texts of modSystemInfo.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/RegistryStore.h"

namespace modSystemInfo {

// Reads a plain text value (REG_SZ; an expandable text is refused) into
// sText and returns true (-1); returns false (0) and leaves sText as it was
// when the value is missing, of another type or unreadable.
std::int16_t ReadRegistryString(platform::HKEY hKey, const std::string& sValueName, std::string& sText);

// True (-1) when the key was closed.
std::int16_t CloseRegistryKey(platform::HKEY hKey);

// sText up to its first NUL; all of it when it has none.
std::string TrimAtNull(std::string_view sText);

}  // namespace modSystemInfo
