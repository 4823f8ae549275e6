/*
 * Fills a MEMORYSTATUS from the installed source, by default one that reads two /proc texts and
 * the address space limit and leaves the arithmetic to ComposeMemoryStatus. The snapshot count and
 * the held record belong to the single Linux source, so MemoryStatusSnapshot objects count there
 * even while another source is installed.
 */
#include "platform/os/MemoryStatus.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>

#include "platform/os/FileContents.h"

namespace platform {
namespace {

// Both files are a few kilobytes; the limit only guards against nonsense.
constexpr std::size_t kProcTextLimit = 1 << 20;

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
  static void ReadAfresh(MEMORYSTATUS& status) {
    const FileRead meminfo = ReadFileContents("/proc/meminfo", kProcTextLimit);
    // A failed read leaves its text empty; the parsers then find no fields and the composition
    // falls back to zeros.
    const FileRead self = ReadFileContents("/proc/self/status", kProcTextLimit);
    std::optional<std::uint64_t> limit;
    struct rlimit addressSpace {};
    if (::getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY) {
      limit = addressSpace.rlim_cur;
    }
    status = ComposeMemoryStatus(ParseMeminfo(meminfo.text), ParseVmSize(self.text), UserAddressSpaceSize(), limit);
  }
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
