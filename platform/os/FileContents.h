#pragma once
// Whole-file reads with a size limit, and whole-file replacement that never
// leaves a truncated file behind.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/os/FileReplacement.h"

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

// Replaces the file at `path` with `text`, all or nothing, through a
// FileReplacement that flushes to the device (see there for links,
// permissions and what is refused).
FileWrite ReplaceFileContents(const std::string& path, std::string_view text);

// The directory part of a path: "." for a bare name, "/" for an entry of the root.
std::string DirectoryOf(const std::string& path);

// Creates `path` and its missing parents with mode 0700; true when it exists
// as a directory afterwards, else false with errno saying why.
bool MakeDirectories(const std::string& path);

}  // namespace platform
