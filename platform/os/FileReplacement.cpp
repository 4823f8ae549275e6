#include "platform/os/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/os/FileContents.h"

namespace platform {
namespace {

// Writes `text` at `offset` and moves it on; 0, or the errno of the write
// that failed. Each part goes to its own offset, so a short write resumes
// exactly where it stopped (and the file's writes are told apart from the
// process's other writes when faults are injected from outside).
int WriteAt(int fd, std::string_view text, off_t& offset) {
  while (!text.empty()) {
    const ssize_t written = ::pwrite(fd, text.data(), text.size(), offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;  // a full device that reports no error
    text.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return 0;
}

// Copies the first `size` bytes of one file into another from its start; 0 or errno.
int CopyContents(int from, int to, off_t size) {
  char buffer[64 * 1024];
  off_t read = 0, written = 0;
  while (read < size) {
    const ssize_t got = ::pread(from, buffer, sizeof buffer, read);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return EIO;  // the file is shorter than what was written to it
    read += got;
    if (const int error = WriteAt(to, std::string_view(buffer, static_cast<std::size_t>(got)), written)) {
      return error;
    }
  }
  return 0;
}

int CloseNow(int fd) { return ::close(fd) == 0 ? 0 : errno; }

unsigned NextTemporaryNumber() {
  static unsigned next = 0;
  return next++;
}

std::string BaseNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

class SystemWriteAccess final : public WriteAccess {
 public:
  int Check(const std::string& path) override {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
  }
};

SystemWriteAccess systemAccess;
WriteAccess* currentAccess = &systemAccess;

struct Resolved {
  std::string path;
  int error = 0;
};

// The file a path finally names, so a file kept as a link to elsewhere is
// updated there and the link survives. Each link is read itself (not the
// whole chain at once), so a link to a file that does not exist yet still
// names where that file is to be made.
Resolved ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {current};
    if (hop == kMaxLinkHops) break;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
    if (length < 0) return {current, errno};
    if (static_cast<std::size_t>(length) >= sizeof target) return {current, ENAMETOOLONG};
    const std::string next(target, static_cast<std::size_t>(length));
    current = next.starts_with('/') ? next : DirectoryOf(current) + "/" + next;
  }
  return {current, ELOOP};
}

std::string TemporaryPrefix(const std::string& target) { return BaseNameOf(target) + ".tmp-"; }

std::string TemporaryPath(const std::string& target) {
  return target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(NextTemporaryNumber());
}

// The pid in a name "<prefix><pid>-<n>", or 0 when the name is not one of ours.
pid_t WriterOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  const auto dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size() || dash > 9) return 0;
  pid_t pid = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i == dash) continue;
    if (name[i] < '0' || name[i] > '9') return 0;
    if (i < dash) pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

// A writer killed between naming its temporary file and the rename leaves
// the file behind; once that process is gone nobody else will remove it.
void RemoveStaleTemporaries(const std::string& directory, const std::string& target) {
  DIR* stream = ::opendir(directory.c_str());
  if (stream == nullptr) return;
  const int dir = ::dirfd(stream);
  const std::string prefix = TemporaryPrefix(target);
  const pid_t self = ::getpid();
  while (const struct dirent* entry = ::readdir(stream)) {
    const pid_t writer = WriterOf(entry->d_name, prefix);
    if (writer <= 0 || writer == self) continue;
    struct stat info {};
    if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(dir, entry->d_name, 0);
  }
  ::closedir(stream);
}

}  // namespace

PathHolds WhatPathHolds(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return PathHolds::Nothing;
  if (S_ISREG(info.st_mode)) return PathHolds::RegularFile;
  if (S_ISDIR(info.st_mode)) return PathHolds::Directory;
  if (S_ISFIFO(info.st_mode)) return PathHolds::Fifo;
  if (S_ISCHR(info.st_mode)) return PathHolds::CharacterDevice;
  if (S_ISBLK(info.st_mode)) return PathHolds::BlockDevice;
  if (S_ISSOCK(info.st_mode)) return PathHolds::Socket;
  return PathHolds::Other;
}

const char* Describe(PathHolds holds) {
  switch (holds) {
    case PathHolds::Nothing: return "nothing";
    case PathHolds::RegularFile: return "a regular file";
    case PathHolds::Directory: return "a directory";
    case PathHolds::Fifo: return "a FIFO";
    case PathHolds::CharacterDevice: return "a character device";
    case PathHolds::BlockDevice: return "a block device";
    case PathHolds::Socket: return "a socket";
    case PathHolds::Other: break;
  }
  return "something other than a file";
}

void SetWriteAccess(WriteAccess* access) { currentAccess = access != nullptr ? access : &systemAccess; }

FileReplacement::FileReplacement(const std::string& path, Flush flush) : flush_(flush) {
  const Resolved resolved = ResolveLinks(path);
  status_ = {resolved.error, resolved.path};
  if (status_.error != 0) return;
  const std::string& target = status_.path;
  directory_ = DirectoryOf(target);

  const PathHolds holds = WhatPathHolds(target);
  if (holds != PathHolds::Nothing && holds != PathHolds::RegularFile) {
    status_.error = holds == PathHolds::Directory ? EISDIR : EINVAL;
    return;
  }
  struct stat old {};
  hadOld_ = ::stat(target.c_str(), &old) == 0;
  // A rename needs only the directory's permission, so without this check a
  // file the user made read-only would be replaced all the same.
  if (hadOld_) {
    status_.error = currentAccess->Check(target);
    if (status_.error != 0) return;
    oldMode_ = old.st_mode;
  }
  RemoveStaleTemporaries(directory_, target);

  // A file with no name vanishes with its writer: only the moment between
  // naming it and the rename can leave a file behind. A new file gets the
  // usual mode under the umask (the kernel applies it to 0666 here).
  fd_ = ::open(directory_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  unnamed_ = fd_ >= 0;
  if (!unnamed_) status_.error = OpenNamedTemporary();
}

FileReplacement::~FileReplacement() { Discard(); }

int FileReplacement::Write(std::string_view text) {
  if (fd_ < 0) return status_.error != 0 ? status_.error : EBADF;
  return WriteAt(fd_, text, written_);
}

int FileReplacement::Overwrite(off_t offset, std::string_view text) {
  if (fd_ < 0) return status_.error != 0 ? status_.error : EBADF;
  if (offset < 0 || offset + static_cast<off_t>(text.size()) > written_) return EINVAL;
  return WriteAt(fd_, text, offset);
}

FileWrite FileReplacement::Commit() {
  if (fd_ < 0) return status_;
  int error = Settle(fd_);
  if (error == 0 && unnamed_ && !NameUnnamedFile()) error = MoveIntoNamedFile();
  if (error == 0) {
    // Closed before the rename, so a delayed write error is seen in time.
    error = CloseNow(fd_);
    fd_ = -1;
  }
  if (error == 0 && ::rename(temporary_.c_str(), status_.path.c_str()) != 0) error = errno;
  if (error != 0) {
    Discard();
    status_.error = error;
    return status_;
  }
  temporary_.clear();
  // The rename itself must reach the disk, or a crash could bring back the
  // old file; by now the new contents are in place, so a failure here is not
  // reported as a failed write.
  if (flush_ == Flush::ToDevice) {
    const int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return status_;
}

int FileReplacement::OpenNamedTemporary() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryPath(status_.path);
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      temporary_ = std::move(name);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// The old file's mode, and with ToDevice the contents on the device; 0 or errno.
int FileReplacement::Settle(int fd) const {
  if (hadOld_ && ::fchmod(fd, oldMode_ & 07777) != 0) return errno;
  if (flush_ == Flush::ToDevice && ::fsync(fd) != 0) return errno;
  return 0;
}

// Naming an open unnamed file needs its /proc link; false when it cannot be
// named (no /proc), and then the named way still works.
bool FileReplacement::NameUnnamedFile() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryPath(status_.path);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporary_ = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// What the unnamed file holds, written again into a named one that takes its
// place; 0 or errno.
int FileReplacement::MoveIntoNamedFile() {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return errno;
  const int unnamed = fd_;
  fd_ = -1;
  int error = OpenNamedTemporary();
  if (error == 0) error = CopyContents(unnamed, fd_, info.st_size);
  if (error == 0) error = Settle(fd_);
  ::close(unnamed);
  unnamed_ = false;
  return error;
}

void FileReplacement::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace platform
