#pragma once
// Whole-file reads with a size limit, and whole-file replacement that never
// leaves a truncated file behind.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

struct FileRead {
  ReadStatus status = ReadStatus::Failed;
  std::string text;  // the contents when status is Ok
  int error = 0;     // the errno when status is Missing or Failed
};

// Reads up to `limit` bytes; a longer file is TooLarge and its text is not
// kept. Works for /proc files, whose reported size is 0.
FileRead ReadFileContents(const std::string& path, std::size_t limit);

// The outcome of a write: error is 0 on success, else the errno that stopped
// it; path is the file written or meant (symbolic links followed).
struct FileWrite {
  int error = 0;
  std::string path;
  explicit operator bool() const { return error == 0; }
};

// Replaces the file at `path` with `text`, all or nothing. The new contents
// are written in full and flushed in a file with no name in the same
// directory (a named "<file>.tmp-<pid>-<n>" where the file system cannot
// make one), given the old file's permissions, named and renamed over the
// old one, then the directory is flushed. On any failure the old file stays
// as it was and no temporary file is left. An existing file that the
// platform's access check says the user may not write is not replaced
// (EACCES). A symbolic link is followed, also to a file that does not exist
// yet, so the file it names is written and the link kept. Temporary files of
// earlier writers of the same file that are no longer alive are removed.
FileWrite ReplaceFileContents(const std::string& path, std::string_view text);

// Whether the user may write an existing file: 0, or the errno that says why
// not. The system's check asks the kernel with the effective user; tests
// install their own to see the refusal even where the kernel grants every
// write (as it does to root).
class WriteAccess {
 public:
  virtual ~WriteAccess() = default;
  virtual int Check(const std::string& path) = 0;
};
// nullptr puts back the system's check. The check must outlive its use.
void SetWriteAccess(WriteAccess* access);

// Symbolic links are followed at most this many times.
inline constexpr int kMaxLinkHops = 40;

// Creates `path` and its missing parents with mode 0700; true when it exists
// as a directory afterwards, else false with errno saying why.
bool MakeDirectories(const std::string& path);

}  // namespace platform
