#include "platform/os/OutputFile.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace platform {

namespace {

std::optional<std::chrono::milliseconds> patience;

using Clock = std::chrono::steady_clock;

// Milliseconds left for poll, or -1 to wait as long as it takes.
int Remaining(const std::optional<Clock::time_point>& deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// A write to a pipe whose reader has gone fails with EPIPE rather than
// ending the process: SIGPIPE is held while this lives, and one that the
// write raised is taken back afterwards.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeHeld() {
    if (!wasPending_) {
      const timespec none{};
      while (sigtimedwait(&pipe_, nullptr, &none) > 0) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_{}, old_{};
  bool wasPending_ = false;
};

// Opens a pipe or a character device for writing where it is. Without a
// limit this waits for a pipe's reader as the shell does; with one, a pipe
// nobody reads is given up on (ENXIO, as the kernel says).
int OpenInPlace(const std::string& path, int& error) {
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  if (!patience) {
    int fd;
    do fd = ::open(path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    error = fd < 0 ? errno : 0;
    return fd;
  }
  const Clock::time_point deadline = Clock::now() + *patience;
  for (;;) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK);
    if (fd >= 0 || (errno != ENXIO && errno != EINTR) || Clock::now() >= deadline) {
      error = fd < 0 ? errno : 0;
      return fd;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

void OutputFile::Patience(std::optional<std::chrono::milliseconds> limit) { patience = limit; }

OutputFile::OutputFile(const std::string& path) {
  status_.path = path;
  if (path == "-") {
    stream_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (stream_ < 0) status_.error = errno;
    return;
  }
  const PathHolds holds = WhatPathHolds(path);
  switch (holds) {
    case PathHolds::Fifo:
    case PathHolds::CharacterDevice: {
      stream_ = OpenInPlace(path, status_.error);
      struct stat info {};
      // What was checked may have been swapped since; only what is open counts.
      if (stream_ >= 0 && (::fstat(stream_, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)))) {
        ::close(stream_);
        stream_ = -1;
        status_.error = EAGAIN;
      }
      return;
    }
    case PathHolds::Directory:
    case PathHolds::BlockDevice:
    case PathHolds::Socket:
    case PathHolds::Other:
      refusal_ = Describe(holds);
      status_.error = holds == PathHolds::Directory ? EISDIR : EINVAL;
      return;
    case PathHolds::Nothing:
    case PathHolds::RegularFile:
      break;
  }
  // Pictures and recordings can be made again: renamed into place without
  // waiting for the device.
  replacement_.emplace(path, FileReplacement::Flush::InPlace);
  status_ = replacement_->Status();
}

OutputFile::~OutputFile() {
  if (stream_ >= 0) ::close(stream_);
}

std::string OutputFile::Problem() const {
  if (refusal_ != nullptr) {
    return status_.path + ": " + refusal_ + " is there; a picture goes to a file, a pipe or a character device";
  }
  if (InPlace() && status_.error == ENXIO) return status_.path + ": nobody is reading the pipe";
  if (InPlace() && status_.error == ETIMEDOUT) return status_.path + ": the reader takes no more bytes";
  return status_.path + ": " + std::strerror(status_.error);
}

int OutputFile::Write(std::string_view bytes) {
  if (status_.error != 0) return status_.error;
  if (replacement_) return status_.error = replacement_->Write(bytes);
  if (stream_ < 0) return status_.error = EBADF;
  const SigpipeHeld held;
  const std::optional<Clock::time_point> deadline =
      patience ? std::optional(Clock::now() + *patience) : std::nullopt;
  while (!bytes.empty()) {
    const ssize_t written = ::write(stream_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      // A pipe opened without waiting, or an output left non-blocking by
      // whoever started us: wait for room, within the patience.
      pollfd ready{stream_, POLLOUT, 0};
      const int polled = ::poll(&ready, 1, Remaining(deadline));
      if (polled > 0 || (polled < 0 && errno == EINTR)) continue;
      return status_.error = polled == 0 ? ETIMEDOUT : errno;
    }
    return status_.error = written < 0 ? errno : ENOSPC;
  }
  return 0;
}

int OutputFile::Overwrite(std::size_t offset, std::string_view bytes) {
  if (status_.error != 0) return status_.error;
  if (!replacement_) return status_.error = ESPIPE;
  return status_.error = replacement_->Overwrite(static_cast<off_t>(offset), bytes);
}

FileWrite OutputFile::Commit() {
  if (replacement_) return status_ = replacement_->Commit();
  if (stream_ >= 0) {
    const int fd = stream_;
    stream_ = -1;
    if (::close(fd) != 0 && status_.error == 0 && errno != EINTR) status_.error = errno;
  }
  return status_;
}

}  // namespace platform
