#include "platform/os/MemoryStatus.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <string_view>

namespace platform {
namespace {

// Both files are a few kilobytes; the limit only guards against nonsense.
constexpr std::size_t kProcTextLimit = 1 << 20;

// A /proc text read through a descriptor kept open: the kernel makes the
// text afresh at every read from its start, and finding the path again each
// time costs more than the read. The text is made whole at each such read,
// so a read that leaves room in the buffer has reached its end.
class ProcText {
 public:
  explicit ProcText(const char* path) : path_(path) {}
  ~ProcText() { Close(); }
  ProcText(const ProcText&) = delete;
  ProcText& operator=(const ProcText&) = delete;

  // The whole text, or nothing when the file cannot be read or is too large.
  std::string_view Read() {
    if (fd_ < 0) fd_ = ::open(path_, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return {};
    if (buffer_.empty()) buffer_.resize(4096);
    std::size_t length = 0;
    for (;;) {
      const ssize_t got = ::pread(fd_, buffer_.data() + length, buffer_.size() - length, static_cast<off_t>(length));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        // Opened afresh at the next reading.
        Close();
        return {};
      }
      length += static_cast<std::size_t>(got);
      if (length < buffer_.size()) return {buffer_.data(), length};
      if (buffer_.size() >= kProcTextLimit) return {};
      buffer_.resize(buffer_.size() * 2);
    }
  }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  const char* path_;
  int fd_ = -1;
  std::string buffer_;
};

class LinuxMemoryStatus final : public MemoryStatusSource {
 public:
  void Read(MEMORYSTATUS& status) override {
    if (snapshots > 0 && held) {
      status = *held;
      return;
    }
    ReadAfresh(status);
    if (snapshots > 0) held = status;
  }

  int snapshots = 0;
  std::optional<MEMORYSTATUS> held;

 private:
  void ReadAfresh(MEMORYSTATUS& status) {
    const MeminfoRecord meminfo = ParseMeminfo(meminfo_.Read());
    // The process's size as status's VmSize gives it, from a text the kernel makes far faster.
    static const auto pageSize = static_cast<std::uint64_t>(std::max(::sysconf(_SC_PAGESIZE), 1L));
    const std::optional<std::uint64_t> vmSize = ParseStatmSize(statm_.Read(), pageSize);
    std::optional<std::uint64_t> limit;
    struct rlimit addressSpace {};
    if (::getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY) {
      limit = addressSpace.rlim_cur;
    }
    status = ComposeMemoryStatus(meminfo, vmSize, UserAddressSpaceSize(), limit);
  }

  ProcText meminfo_{"/proc/meminfo"};
  ProcText statm_{"/proc/self/statm"};
};

LinuxMemoryStatus linuxSource;
MemoryStatusSource* currentSource = &linuxSource;

}  // namespace

MemoryStatusSnapshot::MemoryStatusSnapshot() { ++linuxSource.snapshots; }

MemoryStatusSnapshot::~MemoryStatusSnapshot() {
  // Only the end of the outermost scope drops the held record, so an inner scope cannot force a
  // second reading.
  if (--linuxSource.snapshots == 0) linuxSource.held.reset();
}

void GlobalMemoryStatus(MEMORYSTATUS* lpBuffer) {
  if (lpBuffer == nullptr) return;
  *lpBuffer = MEMORYSTATUS{};
  currentSource->Read(*lpBuffer);
  // Set after the source has run, because a source may overwrite the whole record.
  lpBuffer->dwLength = sizeof(MEMORYSTATUS);
}

void SetMemoryStatusSource(MemoryStatusSource* source) {
  currentSource = source != nullptr ? source : &linuxSource;
}

DWORDLONG UserAddressSpaceSize() {
#if defined(__x86_64__) && !defined(__ILP32__)
  return DWORDLONG{1} << 47;  // 4-level page tables; the kernel maps higher only on request
#elif defined(__aarch64__)
  return DWORDLONG{1} << 48;
#elif defined(__riscv) && __riscv_xlen == 64
  return DWORDLONG{1} << 47;  // Sv48
#elif defined(__powerpc64__)
  return DWORDLONG{1} << 47;
#elif defined(__i386__) || defined(__arm__)
  return DWORDLONG{3} << 30;  // the usual 3/1 split
#else
  return sizeof(void*) >= 8 ? DWORDLONG{1} << 47 : DWORDLONG{2} << 30;
#endif
}

MEMORYSTATUS ComposeMemoryStatus(const MeminfoRecord& meminfo, std::optional<std::uint64_t> vmSize,
                                 DWORDLONG userSpace, std::optional<std::uint64_t> addressSpaceLimit) {
  MEMORYSTATUS status{};
  status.dwLength = sizeof(MEMORYSTATUS);
  status.dwTotalPhys = meminfo.memTotal.value_or(0);
  status.dwAvailPhys = std::min(meminfo.memAvailable.value_or(meminfo.memFree.value_or(0)), status.dwTotalPhys);
  status.dwTotalPageFile = meminfo.swapTotal.value_or(0);
  status.dwAvailPageFile = std::min(meminfo.swapFree.value_or(0), status.dwTotalPageFile);
  status.dwTotalVirtual = addressSpaceLimit ? std::min(userSpace, *addressSpaceLimit) : userSpace;
  // The fields are unsigned, so at most the total is subtracted; a larger vmSize gives 0 instead
  // of wrapping.
  status.dwAvailVirtual = status.dwTotalVirtual - std::min(vmSize.value_or(0), status.dwTotalVirtual);
  // Without a known total the load stays 0, which also avoids dividing by zero. With 8000 bytes in
  // total and 3000 available, 5000 are used, or 62.5 percent, which nearbyint takes to the even 62
  // in the default rounding mode.
  if (status.dwTotalPhys > 0) {
    const double used = static_cast<double>(status.dwTotalPhys - status.dwAvailPhys);
    status.dwMemoryLoad = static_cast<DWORDLONG>(std::nearbyint(100.0 * used / static_cast<double>(status.dwTotalPhys)));
  }
  return status;
}

}  // namespace platform
