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
};

// Reads up to `limit` bytes; a longer file is TooLarge and its text is not
// kept. Works for /proc files, whose reported size is 0.
FileRead ReadFileContents(const std::string& path, std::size_t limit);

// Replaces the file at `path` with `text`: a temporary file in the same
// directory is written in full, flushed, given the old file's permissions and
// renamed over the old one, then the directory is flushed. On any failure the
// old file stays as it was and the temporary file is removed. A symbolic link
// is followed, so the file it names is replaced and the link kept.
bool ReplaceFileContents(const std::string& path, std::string_view text);

// Creates `path` and its missing parents with mode 0700; true when it exists
// as a directory afterwards.
bool MakeDirectories(const std::string& path);

}  // namespace platform
