/*
 * Supplies the keys and values that registry queries read, either from maps filled by the program
 * or from the running system. Both stores fold paths and names before comparing, so the spelling a
 * caller uses does not matter. The system-backed store keeps no state: each query gathers its raw
 * text from the user database, the environment or a file and passes it to a function that only
 * picks and trims the answer, so that choice can be exercised without the system.
 */
#include "platform/os/RegistryStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/os/AsciiText.h"
#include "platform/os/FileContents.h"

namespace platform {
namespace {

constexpr std::string_view kSpace = " \t\r\n";

RegistryValue TextValue(std::string_view text) {
  RegistryValue value;
  value.type = REG_SZ;
  value.data.assign(text);
  value.data.push_back('\0');
  return value;
}

// Looks up the effective user; a failed lookup and a user without an entry both end as no value.
std::optional<std::string> CurrentOwner() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  // ERANGE means the entry did not fit, so the buffer doubles and the call is repeated. Starting
  // from 16384 bytes, the last attempt is made with 1 MiB.
  while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (found == nullptr) return std::nullopt;
  return RegisteredOwnerFrom(found->pw_gecos != nullptr ? found->pw_gecos : "",
                             found->pw_name != nullptr ? found->pw_name : "");
}

std::optional<std::string> CurrentOrganization() {
  const FileRead file = ReadFileContents("/etc/organization", 64 * 1024);
  std::optional<std::string_view> text;
  // The view points into file.text, so file has to stay alive until the choice below is made.
  if (file.status == ReadStatus::Ok) text = file.text;
  return RegisteredOrganizationFrom(std::getenv("ORGANIZATION"), text);
}

}  // namespace

void MemoryRegistryStore::AddKey(HKEY root, std::string_view path) {
  std::string folded = FoldCase(path);
  keys_.insert({root, ""});
  // Each backslash ends a parent path: "A\B\C" adds "a" and "a\b" here, with the root before the
  // loop and the full path after it.
  for (std::size_t at = folded.find('\\'); at != std::string::npos; at = folded.find('\\', at + 1)) {
    keys_.insert({root, folded.substr(0, at)});
  }
  keys_.insert({root, std::move(folded)});
}

void MemoryRegistryStore::SetValue(HKEY root, std::string_view path, std::string_view name, DWORD type,
                                   std::string data) {
  AddKey(root, path);
  // The line feed keeps path and name apart; without it path "ab" with name "c" would collide with
  // path "a" with name "bc". Setting the same pair again replaces the value.
  values_[{root, FoldCase(path) + "\n" + FoldCase(name)}] = RegistryValue{type, std::move(data)};
}

void MemoryRegistryStore::SetString(HKEY root, std::string_view path, std::string_view name, std::string_view text) {
  SetValue(root, path, name, REG_SZ, TextValue(text).data);
}

bool MemoryRegistryStore::HasKey(HKEY root, std::string_view path) const {
  return keys_.count({root, FoldCase(path)}) != 0;
}

std::optional<RegistryValue> MemoryRegistryStore::Value(HKEY root, std::string_view path,
                                                        std::string_view name) const {
  const auto found = values_.find({root, FoldCase(path) + "\n" + FoldCase(name)});
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

bool MachineRegistryStore::HasKey(HKEY root, std::string_view path) const {
  if (root != HKEY_LOCAL_MACHINE) return false;
  // The key and every key above it exist, as in a real registry.
  const std::string folded = FoldCase(path);
  const std::string key = FoldCase(kCurrentVersionKey);
  // The next character must be a backslash, so "software" counts as a parent but "software\micro"
  // does not. Equality is tested first, which keeps the index inside key.
  return folded.empty() || folded == key || (key.starts_with(folded) && key[folded.size()] == '\\');
}

std::optional<RegistryValue> MachineRegistryStore::Value(HKEY root, std::string_view path,
                                                         std::string_view name) const {
  if (root != HKEY_LOCAL_MACHINE || FoldCase(path) != FoldCase(kCurrentVersionKey)) return std::nullopt;
  std::optional<std::string> text;
  const std::string folded = FoldCase(name);
  if (folded == "registeredowner") text = CurrentOwner();
  else if (folded == "registeredorganization") text = CurrentOrganization();
  if (!text) return std::nullopt;
  return TextValue(*text);
}

std::optional<std::string> RegisteredOwnerFrom(std::string_view gecos, std::string_view login) {
  // Without a comma, find gives npos and substr takes the whole text. "Lab User,Room 4" gives "Lab
  // User", while ",Room 4" gives nothing and falls through to the login name.
  const std::string_view fullName = Trim(gecos.substr(0, gecos.find(',')), kSpace);
  if (!fullName.empty()) return std::string(fullName);
  login = Trim(login, kSpace);
  if (!login.empty()) return std::string(login);
  return std::nullopt;
}

std::optional<std::string> RegisteredOrganizationFrom(const char* organization,
                                                      std::optional<std::string_view> organizationFile) {
  if (organization != nullptr) {
    const std::string_view text = Trim(organization, kSpace);
    if (!text.empty()) return std::string(text);
  }
  if (organizationFile) {
    const std::string_view firstLine = Trim(organizationFile->substr(0, organizationFile->find('\n')), kSpace);
    if (!firstLine.empty()) return std::string(firstLine);
  }
  return std::nullopt;
}

}  // namespace platform
