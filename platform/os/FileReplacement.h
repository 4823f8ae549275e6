#pragma once
// Replacing a file all or nothing: the new contents are written beside it and
// renamed over it in one step, so a reader, a crash or a full disk meets the
// old file or the new one, never a part of either.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

// The outcome of a write: error is 0 on success, else the errno that stopped
// it; path is the file written or meant (symbolic links followed).
struct FileWrite {
  int error = 0;
  std::string path;
  explicit operator bool() const { return error == 0; }
};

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

// What a path names now, symbolic links followed: nothing yet (also a link
// to nothing), a regular file, or something a replacement must not take the
// place of. The one test of what is there for every file the programs write:
// the settings file takes only Nothing and RegularFile, pictures and
// recordings (OutputFile) also write pipes and character devices in place.
enum class PathHolds { Nothing, RegularFile, Directory, Fifo, CharacterDevice, BlockDevice, Socket, Other };
PathHolds WhatPathHolds(const std::string& path);
// For messages: "a directory", "a FIFO", ...
const char* Describe(PathHolds holds);

// A new version of the file at `path`, written through Descriptor() and put
// in place by Commit. The new file has no name in the directory while it is
// written (a named "<file>.tmp-<pid>-<n>" where the file system cannot make
// one), so a writer that dies leaves nothing behind; it gets the old file's
// permissions, or the usual mode under the umask for a new file. An existing
// file that is not a regular file (WhatPathHolds: EISDIR for a directory,
// EINVAL for anything else), or that the platform's access check says
// the user may not write (EACCES), is not replaced. A symbolic link is
// followed, also to a file that does not exist yet, so the file it names is
// replaced and the link kept. Temporary files of earlier writers of the same
// file that are no longer alive are removed. A replacement dropped without
// Commit, or whose Commit fails, leaves the old file as it was and no
// temporary file.
class FileReplacement {
 public:
  // ToDevice: Commit returns once the contents and the rename are on the
  // device (a settings file the next start must find). InPlace: Commit only
  // renames, for files that can be made again (pictures, recordings).
  enum class Flush { ToDevice, InPlace };

  explicit FileReplacement(const std::string& path, Flush flush = Flush::ToDevice);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Error 0 while the new file is open for writing, else why there is none.
  const FileWrite& Status() const { return status_; }
  // Where the new contents go, from offset 0 on; -1 when Status has an error.
  // It stays open until Commit or the destructor, so a writer that needs a
  // descriptor of its own to close takes a dup() of it.
  int Descriptor() const { return fd_; }
  // Writes `text` after what Write wrote before (by pwrite, so each part goes
  // to its own offset and the descriptor's file offset is not used): 0, or
  // the errno of the write that failed. For writers that hand in bytes; one
  // that writes through Descriptor() does not also call this.
  int Write(std::string_view text);
  // Writes `text` over bytes Write wrote before, `offset` bytes from the
  // start (a header whose last part is known only at the end): 0 or errno.
  int Overwrite(off_t offset, std::string_view text);
  // Puts the new file in place of the old one. Once only.
  FileWrite Commit();

 private:
  int OpenNamedTemporary();
  int Settle(int fd) const;
  bool NameUnnamedFile();
  int MoveIntoNamedFile();
  void Discard();

  FileWrite status_;
  Flush flush_;
  std::string directory_;
  bool hadOld_ = false;
  mode_t oldMode_ = 0;
  int fd_ = -1;
  off_t written_ = 0;
  bool unnamed_ = false;
  std::string temporary_;  // the named temporary file, when there is one
};

}  // namespace platform
