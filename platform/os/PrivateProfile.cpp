/*
 * Resolves a profile name to a path, then reads or edits the text there through ProfileFile.
 * Reading gives the caller's default when the file or value cannot be had. Both write functions
 * pass a callback to EditProfile, which loads the whole file, lets the callback change it and
 * replaces the file only if the text differs. The override path is shared by all calls and stands
 * in for bare names, while a name containing a slash is used as given.
 */
#include "platform/os/PrivateProfile.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/os/FileContents.h"
#include "platform/os/ProfileFile.h"

namespace platform {
namespace {

// A local static is built on first use, so other static initializers may already call this. Empty
// means no override.
std::string& Override() {
  static std::string path;
  return path;
}

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const struct passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

// Configuration directory: a relative XDG_CONFIG_HOME is to be ignored, so
// a stray setting cannot scatter files into the working directory.
std::string DefaultDirectory() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/') return config;
  const std::string home = HomeDirectory();
  return home.empty() ? std::string{} : home + "/.config";
}

bool IsBareName(std::string_view name) { return name.find('/') == std::string_view::npos; }

}  // namespace

// Takes blanks, one optional sign and then digits up to the first other character: " -12abc" gives
// -12, and text without digits gives 0.
LONG ParseProfileInt(std::string_view value) {
  std::size_t at = 0;
  while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
  bool negative = false;
  if (at < value.size() && (value[at] == '-' || value[at] == '+')) negative = value[at++] == '-';
  // Unsigned arithmetic wraps modulo 2^32 on overflow, as the Win32 reader does.
  UINT number = 0;
  while (at < value.size() && value[at] >= '0' && value[at] <= '9') {
    number = number * 10u + static_cast<UINT>(value[at++] - '0');
  }
  // Negating while unsigned is defined for every value: "-5" becomes 2^32 - 5 here, and the cast
  // turns that into -5.
  if (negative) number = 0u - number;
  return static_cast<LONG>(number);
}

LONG GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, LONG nDefault, LPCSTR lpFileName) {
  if (lpAppName == nullptr || lpKeyName == nullptr || lpFileName == nullptr) return nDefault;
  const std::string path = ProfileFilePath(lpFileName);
  if (path.empty()) return nDefault;
  FileRead file = ReadFileContents(path, kProfileSizeLimit);
  if (file.status != ReadStatus::Ok) return nDefault;
  const std::optional<std::string> value = ProfileFile(std::move(file.text)).Value(lpAppName, lpKeyName);
  // An empty value counts as absent and gives the default, whereas a non-empty one without digits
  // gives 0.
  if (!value || value->empty()) return nDefault;
  return ParseProfileInt(*value);
}

namespace {

// Reads the file, applies `edit` and writes the file back once when its
// text changed. Deleting from a file that is not there, or writing what is
// already there, needs no write at all.
template <typename Edit>
FileWrite EditProfile(LPCSTR lpFileName, Edit&& edit) {
  FileWrite result{0, ProfileFilePath(lpFileName)};
  if (result.path.empty()) {
    result.path = lpFileName != nullptr ? lpFileName : "";
    result.error = ENOENT;
    return result;
  }
  FileRead file = ReadFileContents(result.path, kProfileSizeLimit);
  // A missing file is no error here: its text is empty, so the edit starts from an empty profile
  // and a write can create the file.
  if (file.status == ReadStatus::TooLarge) result.error = EFBIG;
  else if (file.status != ReadStatus::Ok && file.status != ReadStatus::Missing) result.error = file.error;
  if (result.error != 0) return result;

  ProfileFile profile(std::move(file.text));
  // Compared with the profile's own text after loading, so only what the edit changes can trigger
  // a write.
  const std::string before = profile.Text();
  if (!edit(profile)) {
    result.error = EINVAL;
    return result;
  }
  if (profile.Text() == before) return result;

  // Only a bare name in the default directory gets its directory made, and only once a write is
  // due; an override or a path with a slash needs an existing one.
  if (IsBareName(lpFileName) && Override().empty() && !MakeDirectories(DefaultDirectory())) {
    result.error = errno;
    return result;
  }
  return ReplaceFileContents(result.path, profile.Text());
}

}  // namespace

BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName) {
  if (lpAppName == nullptr || lpFileName == nullptr) {
    errno = EINVAL;
    return FALSE;
  }
  const FileWrite written = EditProfile(lpFileName, [&](ProfileFile& profile) {
    // The key is tested first, so a null key deletes the section even when a string is given.
    if (lpKeyName == nullptr) return profile.DeleteSection(lpAppName);
    if (lpString == nullptr) return profile.DeleteKey(lpAppName, lpKeyName);
    return profile.SetValue(lpAppName, lpKeyName, lpString);
  });
  if (!written) errno = written.error;
  return written ? TRUE : FALSE;
}

FileWrite WritePrivateProfileValues(LPCSTR lpAppName, std::span<const ProfileValue> values, LPCSTR lpFileName) {
  if (lpAppName == nullptr || lpFileName == nullptr) return {EINVAL, lpFileName != nullptr ? lpFileName : ""};
  return EditProfile(lpFileName, [&](ProfileFile& profile) {
    // Checked first, so a refused pair leaves the others unwritten too.
    ProfileFile trial(profile.Text());
    for (const ProfileValue& pair : values) {
      if (!trial.SetValue(lpAppName, pair.key, pair.value)) return false;
    }
    // Reached only when every pair was accepted; EditProfile then sees all the changes as one edit
    // and writes once.
    profile = std::move(trial);
    return true;
  });
}

std::string ProfileFilePath(LPCSTR lpFileName) {
  if (lpFileName == nullptr || lpFileName[0] == '\0') return {};
  if (!IsBareName(lpFileName)) return lpFileName;
  if (!Override().empty()) return Override();
  const std::string directory = DefaultDirectory();
  return directory.empty() ? std::string{} : directory + "/" + lpFileName;
}

// An empty path removes the override, and bare names go to the default directory again.
void SetProfileFileOverride(std::string path) { Override() = std::move(path); }

}  // namespace platform
