#pragma once
// What the registry calls read: a read-only store of keys and typed values.
// Key paths are backslash-separated and, like value names, compared without
// regard to ASCII case.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/os/Win32Types.h"

namespace platform {

using HKEY = std::uint32_t;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr HKEY HKEY_USERS = 0x80000003;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

struct RegistryValue {
  DWORD type = REG_NONE;
  std::string data;  // the stored bytes; text values include their NUL
};

class RegistryStore {
 public:
  virtual ~RegistryStore() = default;
  // `path` is relative to `root`, without leading or trailing backslashes;
  // "" is the root itself.
  virtual bool HasKey(HKEY root, std::string_view path) const = 0;
  virtual std::optional<RegistryValue> Value(HKEY root, std::string_view path, std::string_view name) const = 0;
};

// A store filled by hand. A key exists once a value is set in it or below
// it, or it is added on its own.
class MemoryRegistryStore final : public RegistryStore {
 public:
  void AddKey(HKEY root, std::string_view path);
  void SetValue(HKEY root, std::string_view path, std::string_view name, DWORD type, std::string data);
  // A REG_SZ value stored with its terminating NUL.
  void SetString(HKEY root, std::string_view path, std::string_view name, std::string_view text);

  bool HasKey(HKEY root, std::string_view path) const override;
  std::optional<RegistryValue> Value(HKEY root, std::string_view path, std::string_view name) const override;

 private:
  std::set<std::pair<HKEY, std::string>> keys_;                      // folded paths, parents included
  std::map<std::pair<HKEY, std::string>, RegistryValue> values_;     // folded path + "\n" + folded name
};

// The machine's own store: one key, the current-version key under
// HKEY_LOCAL_MACHINE, whose "RegisteredOwner" and "RegisteredOrganization"
// come from the user database and the environment, read on every query.
class MachineRegistryStore final : public RegistryStore {
 public:
  bool HasKey(HKEY root, std::string_view path) const override;
  std::optional<RegistryValue> Value(HKEY root, std::string_view path, std::string_view name) const override;
};

inline constexpr std::string_view kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// The owner's name: the first comma field of the password entry's GECOS
// text, else the login name; empty when there is neither.
std::optional<std::string> RegisteredOwnerFrom(std::string_view gecos, std::string_view login);
// `organization` (the ORGANIZATION variable) when set and not blank, else the
// first line of the organization file; empty when there is neither.
std::optional<std::string> RegisteredOrganizationFrom(const char* organization,
                                                      std::optional<std::string_view> organizationFile);

}  // namespace platform
