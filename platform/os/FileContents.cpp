#include "platform/os/FileContents.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

namespace platform {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  // Closes now, so a failed close (a delayed write error) can be seen.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Writes a fresh file from its start; 0, or the errno of the write that
// failed. Each part goes to its own offset, so a short write resumes exactly
// where it stopped (and the file's writes are told apart from the process's
// other writes when faults are injected from outside).
int WriteAll(int fd, std::string_view text) {
  off_t offset = 0;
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

unsigned NextTemporaryNumber() {
  static unsigned next = 0;
  return next++;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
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

// The file a path finally names, so a settings file kept as a link to
// elsewhere is updated there and the link survives. Each link is read
// itself (not the whole chain at once), so a link to a file that does not
// exist yet still names where that file is to be made.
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

// Writes the text, sets the mode and flushes it to the device; 0 or errno.
int FillAndFlush(int fd, std::string_view text, const struct stat* old) {
  if (const int error = WriteAll(fd, text)) return error;
  if (old != nullptr && ::fchmod(fd, old->st_mode & 07777) != 0) return errno;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

// Renames a named temporary file over the target, removing it on failure.
int RenameOver(const std::string& temporary, const std::string& target) {
  if (::rename(temporary.c_str(), target.c_str()) == 0) return 0;
  const int error = errno;
  ::unlink(temporary.c_str());
  return error;
}

// Through a file with no name, which vanishes with its writer: only the
// moment between naming it and the rename can leave a file behind. Returns
// EOPNOTSUPP when the file system cannot do this, so the caller falls back.
int ReplaceThroughUnnamedFile(const std::string& directory, const std::string& target, std::string_view text,
                              const struct stat* old) {
  FileDescriptor fd(::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (fd.get() < 0) return EOPNOTSUPP;
  if (const int error = FillAndFlush(fd.get(), text, old)) return error;
  // Naming an open unnamed file needs its /proc link; without /proc the
  // named way still works.
  const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
  std::string temporary;
  for (int attempt = 0;; ++attempt) {
    temporary = TemporaryPath(target);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
    if (errno != EEXIST || attempt == 100) return EOPNOTSUPP;
  }
  if (!fd.Close()) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return error;
  }
  return RenameOver(temporary, target);
}

int ReplaceThroughNamedFile(const std::string& target, std::string_view text, const struct stat* old) {
  std::string temporary;
  FileDescriptor fd(-1);
  for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
    temporary = TemporaryPath(target);
    const int raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (raw < 0 && errno != EEXIST) return errno;
    fd = FileDescriptor(raw);
  }
  if (fd.get() < 0) return EEXIST;
  int error = FillAndFlush(fd.get(), text, old);
  if (!fd.Close() && error == 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  return RenameOver(temporary, target);
}

}  // namespace

FileRead ReadFileContents(const std::string& path, std::size_t limit) {
  FileRead result;
  // Non-blocking, so a named pipe where a file should be cannot hang the
  // program; regular files ignore the flag.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    result.error = errno;
    result.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.error = errno;
    return result;
  }
  if (S_ISDIR(info.st_mode)) {
    result.error = EISDIR;
    return result;
  }
  if (S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) > limit) {
    result.status = ReadStatus::TooLarge;
    return result;
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.error = errno;
      return result;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // The file may have grown since fstat, and /proc files report no size.
    if (text.size() > limit) {
      result.status = ReadStatus::TooLarge;
      return result;
    }
  }
  result.status = ReadStatus::Ok;
  result.text = std::move(text);
  return result;
}

FileWrite ReplaceFileContents(const std::string& path, std::string_view text) {
  const Resolved resolved = ResolveLinks(path);
  FileWrite result{resolved.error, resolved.path};
  if (result.error != 0) return result;
  const std::string& target = resolved.path;
  const std::string directory = DirectoryOf(target);

  struct stat old {};
  const bool hadOld = ::stat(target.c_str(), &old) == 0;
  if (hadOld && !S_ISREG(old.st_mode)) {
    result.error = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    return result;
  }
  // A rename needs only the directory's permission, so without this check a
  // file the user made read-only would be replaced all the same.
  if (hadOld) {
    result.error = currentAccess->Check(target);
    if (result.error != 0) return result;
  }
  RemoveStaleTemporaries(directory, target);

  // A fresh settings file gets the usual mode under the umask (the kernel
  // applies it to 0666 here); a replaced one keeps the mode it had.
  const struct stat* keepMode = hadOld ? &old : nullptr;
  result.error = ReplaceThroughUnnamedFile(directory, target, text, keepMode);
  if (result.error == EOPNOTSUPP) result.error = ReplaceThroughNamedFile(target, text, keepMode);
  if (result.error != 0) return result;

  // The rename itself must reach the disk, or a crash could bring back the
  // old file; by now the new contents are in place, so a failure here is not
  // reported as a failed write.
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return result;
}

void SetWriteAccess(WriteAccess* access) { currentAccess = access != nullptr ? access : &systemAccess; }

bool MakeDirectories(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    errno = ENOTDIR;
    return false;
  }
  const std::string parent = DirectoryOf(path);
  if (parent != path && parent != "." && parent != "/") {
    if (!MakeDirectories(parent)) return false;
  }
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  if (errno != EEXIST) return false;
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
  errno = ENOTDIR;
  return false;
}

}  // namespace platform
