#pragma once
// The registry calls, read-only, over a RegistryStore: the machine's own by
// default, one filled by hand in tests. Results are the Win32 error codes.
#include "platform/os/RegistryStore.h"
#include "platform/os/Win32Types.h"

namespace platform {

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_SET_VALUE = 0x0002;
inline constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr DWORD KEY_NOTIFY = 0x0010;
inline constexpr DWORD KEY_CREATE_LINK = 0x0020;
inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD KEY_WRITE = 0x20006;

// Opens `lpSubKey` (NULL or "" for the key itself) below a root key or an
// open key; access that would change the store is refused with
// ERROR_ACCESS_DENIED, a missing key gives ERROR_FILE_NOT_FOUND.
LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, DWORD samDesired, HKEY* phkResult);

// With lpData NULL: the type and the size in bytes (a text's NUL counted).
// With a buffer: the data, or ERROR_MORE_DATA and the needed size when
// *lpcbData is too small. lpReserved must be NULL; NULL or "" names the
// key's default value.
LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                      DWORD* lpcbData);

// Closing a handle twice gives ERROR_INVALID_HANDLE the second time.
LONG RegCloseKey(HKEY hKey);

// nullptr puts back the machine's store. The store must outlive its use.
void SetRegistryStore(const RegistryStore* store);

}  // namespace platform
