#pragma once
// Where the programs write a picture or a recording the user names: "-" is
// standard output, and a pipe or a character device there (a link to one
// included) is written in place, in one pass, and never replaced; a
// directory, a block device or a socket is refused and left as it is;
// anything else (a regular file, nothing yet, a link to either) is replaced
// all or nothing as the settings file is (FileReplacement: a link is
// followed and kept). Bytes go out through Write; Commit puts a replaced file
// in place. Dropped without Commit, a replacement leaves the old file.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/FileReplacement.h"

namespace platform {

class OutputFile {
 public:
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Error 0 while the output is open; else why not, with the path meant.
  const FileWrite& Status() const { return status_; }
  // The path and the reason for messages: "/tmp/x: a directory is in the
  // way", "/tmp/x: No space left on device".
  std::string Problem() const;
  // Whether the bytes go straight to a pipe, a device or standard output.
  bool InPlace() const { return !replacement_.has_value(); }

  // Writes after what was written before: 0, or the errno that stopped it
  // (also kept in Status).
  int Write(std::string_view bytes);
  // Writes over bytes written before, `offset` bytes from the start: 0, or
  // the errno (also kept in Status). A replaced file only: in place the
  // bytes are gone, and this answers ESPIPE.
  int Overwrite(std::size_t offset, std::string_view bytes);
  // Puts a replaced file in place; in place, only closes. Once only.
  FileWrite Commit();

  // How long a write to a pipe or device may wait for the reader (to open
  // the pipe, and then to take each Write in full), or nothing to wait as long as it
  // takes, as the command-line programs do. A server that must not hang on a
  // reader that never reads sets a bound.
  static void Patience(std::optional<std::chrono::milliseconds> limit);

 private:
  FileWrite status_;
  const char* refusal_ = nullptr;  // what is in the way, when that is the problem
  std::optional<FileReplacement> replacement_;
  int stream_ = -1;
};

}  // namespace platform
