/*
 * Answers Win32 registry calls from whichever store is current and never changes that store.
 * Opening a key resolves the parent handle, joins the paths, asks the store whether the result
 * exists and files root and full path under a new number. A query turns the number back into root
 * and path and asks the store afresh. The handle table, the handle counter and the store pointer
 * are plain globals, so calls must not overlap between threads.
 */
#include "platform/os/Registry.h"

#include <cstring>
#include <map>
#include <string>

namespace platform {
namespace {

// Any of these would let the caller change the store, which is read-only.
constexpr DWORD kWritingAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | 0x00010000 /* DELETE */ |
                                 0x00040000 /* WRITE_DAC */ | 0x00080000 /* WRITE_OWNER */ |
                                 0x40000000 /* GENERIC_WRITE */ | 0x10000000 /* GENERIC_ALL */;
constexpr DWORD REG_OPTION_OPEN_LINK = 0x0008;

struct OpenKey {
  HKEY root;
  std::string path;
};

const MachineRegistryStore machineStore;
const RegistryStore* currentStore = &machineStore;
std::map<HKEY, OpenKey> openKeys;
HKEY nextHandle = 0x100;

bool IsRootKey(HKEY hKey) { return hKey >= HKEY_CLASSES_ROOT && hKey <= 0x80000006; }

// A root key has no table entry, so one is built in the caller's rootKey, which must live as long
// as the returned pointer is used.
const OpenKey* Find(HKEY hKey, OpenKey& rootKey) {
  if (IsRootKey(hKey)) {
    rootKey = OpenKey{hKey, {}};
    return &rootKey;
  }
  const auto found = openKeys.find(hKey);
  return found != openKeys.end() ? &found->second : nullptr;
}

// Outer backslashes are dropped, so base "A" and sub key "\B\" give "A\B", the form the stores
// expect.
std::string Join(const std::string& base, const char* subKey) {
  std::string_view sub = subKey != nullptr ? subKey : "";
  while (!sub.empty() && sub.front() == '\\') sub.remove_prefix(1);
  while (!sub.empty() && sub.back() == '\\') sub.remove_suffix(1);
  if (sub.empty()) return base;
  if (base.empty()) return std::string(sub);
  return base + "\\" + std::string(sub);
}

}  // namespace

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, DWORD samDesired, HKEY* phkResult) {
  if (phkResult == nullptr || (ulOptions & ~REG_OPTION_OPEN_LINK) != 0) return ERROR_INVALID_PARAMETER;
  OpenKey rootKey;
  const OpenKey* parent = Find(hKey, rootKey);
  if (parent == nullptr) return ERROR_INVALID_HANDLE;
  // KEY_READ (0x20019) shares no bit with the mask and passes; KEY_WRITE (0x20006) carries the
  // set-value and create bits and is refused, even for a key that does not exist.
  if ((samDesired & kWritingAccess) != 0) return ERROR_ACCESS_DENIED;
  // The full path is copied, so the new handle stays good after its parent is closed.
  OpenKey key{parent->root, Join(parent->path, lpSubKey)};
  if (!currentStore->HasKey(key.root, key.path)) return ERROR_FILE_NOT_FOUND;
  while (nextHandle == 0 || IsRootKey(nextHandle) || openKeys.count(nextHandle) != 0) ++nextHandle;
  *phkResult = nextHandle;
  openKeys.emplace(nextHandle++, std::move(key));
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                      DWORD* lpcbData) {
  if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr)) return ERROR_INVALID_PARAMETER;
  OpenKey rootKey;
  const OpenKey* key = Find(hKey, rootKey);
  if (key == nullptr) return ERROR_INVALID_HANDLE;
  const auto value = currentStore->Value(key->root, key->path, lpValueName != nullptr ? lpValueName : "");
  if (!value) return ERROR_FILE_NOT_FOUND;
  if (lpType != nullptr) *lpType = value->type;
  const auto size = static_cast<DWORD>(value->data.size());
  if (lpData == nullptr) {
    if (lpcbData != nullptr) *lpcbData = size;
    return ERROR_SUCCESS;
  }
  // The caller's size is saved before the needed one replaces it: a 4-byte value with room for 3
  // reports 4 and copies nothing.
  const DWORD room = *lpcbData;
  *lpcbData = size;
  if (room < size) return ERROR_MORE_DATA;
  std::memcpy(lpData, value->data.data(), size);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY hKey) {
  if (IsRootKey(hKey)) return ERROR_SUCCESS;
  return openKeys.erase(hKey) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Handles already open stay in the table and are looked up in the new store from then on.
void SetRegistryStore(const RegistryStore* store) { currentStore = store != nullptr ? store : &machineStore; }

}  // namespace platform
