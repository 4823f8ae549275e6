#pragma once
// The private profile calls over a ProfileFile read fresh from disk on every
// call and written back whole, atomically.
//
// A file name without a slash lives in the default directory,
// $XDG_CONFIG_HOME, else ~/.config (created on the first write); a name with
// a slash is used as it is. A file over 1 MiB is neither read (every key
// gives its default) nor rewritten.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/os/FileContents.h"
#include "platform/os/Win32Types.h"

namespace platform {

inline constexpr std::size_t kProfileSizeLimit = std::size_t{1} << 20;

// The leading decimal integer of the key's value: blanks and a sign may lead,
// trailing text is ignored, "abc" gives 0 and digits beyond 32 bits wrap
// round. A missing file, section or key, or an empty value, gives nDefault.
// The result is the unsigned Win32 result read as signed, so a stored -1
// reads back as -1.
LONG GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, LONG nDefault, LPCSTR lpFileName);

// Sets the key's value (lpString NULL deletes the key, lpKeyName NULL the
// whole section) and writes the file back; non-zero on success. On failure
// the file on disk is as it was and errno says why.
BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);

struct ProfileValue {
  std::string_view key;
  std::string_view value;
};

// Sets each key of the section to its value, in the order given, and writes
// the file once, so the file on disk has either all the new values or none;
// the text is what one WritePrivateProfileStringA per pair would leave. The
// result names the file; on failure its error is the errno (EINVAL for a
// name or value that cannot be written as one line, EFBIG for a file over
// the size limit, ENOENT when there is no default directory).
FileWrite WritePrivateProfileValues(LPCSTR lpAppName, std::span<const ProfileValue> values, LPCSTR lpFileName);

// The value rule of GetPrivateProfileIntA, on a trimmed value.
LONG ParseProfileInt(std::string_view value);

// Where a file name given to the profile calls is read and written; empty
// when there is no default directory (no XDG_CONFIG_HOME and no home).
std::string ProfileFilePath(LPCSTR lpFileName);

// From now on every file name without a slash means `path` (the program's
// --settings FILE). An empty path goes back to the default directory.
void SetProfileFileOverride(std::string path);

}  // namespace platform
