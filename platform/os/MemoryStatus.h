#pragma once
// GlobalMemoryStatus over Linux: the machine's memory from /proc/meminfo and
// the process's own address space, read afresh on every call. Every field is
// 64 bits wide; today's machines overflow 32.
#include <cstdint>
#include <optional>

#include "platform/os/MeminfoParser.h"
#include "platform/os/Win32Types.h"

namespace platform {

struct MEMORYSTATUS {
  DWORDLONG dwLength;         // size of the record in bytes
  DWORDLONG dwMemoryLoad;     // physical memory in use, whole percent 0..100
  DWORDLONG dwTotalPhys;      // bytes
  DWORDLONG dwAvailPhys;      // bytes
  DWORDLONG dwTotalPageFile;  // swap, bytes
  DWORDLONG dwAvailPageFile;  // free swap, bytes
  DWORDLONG dwTotalVirtual;   // the process's user address space, bytes
  DWORDLONG dwAvailVirtual;   // of it, not yet mapped, bytes
};

// Fills the record and sets dwLength; it cannot fail. Fields whose source is
// missing are 0.
void GlobalMemoryStatus(MEMORYSTATUS* lpBuffer);

// Where GlobalMemoryStatus gets its record; tests install their own.
class MemoryStatusSource {
 public:
  virtual ~MemoryStatusSource() = default;
  virtual void Read(MEMORYSTATUS& status) = 0;
};
// nullptr puts back the Linux source. The source must outlive its use.
void SetMemoryStatusSource(MemoryStatusSource* source);

// While one lives, the Linux source reads the system once, at the first
// GlobalMemoryStatus, and answers every later call from that reading: the
// readings of one refresh then cost one pass over /proc instead of one each.
// Outside every such scope each call reads afresh. Sources installed with
// SetMemoryStatusSource are asked on every call regardless. Scopes may nest.
class MemoryStatusSnapshot {
 public:
  MemoryStatusSnapshot();
  ~MemoryStatusSnapshot();
  MemoryStatusSnapshot(const MemoryStatusSnapshot&) = delete;
  MemoryStatusSnapshot& operator=(const MemoryStatusSnapshot&) = delete;
};

// The size of a user address space on the architecture this is built for.
DWORDLONG UserAddressSpaceSize();

// The record from its parsed parts: physical memory from MemTotal and
// MemAvailable (MemFree where that is missing), paging from SwapTotal and
// SwapFree, virtual from the smaller of `userSpace` and a finite
// `addressSpaceLimit` less `vmSize`. No field goes below zero, no free
// amount above its total; the load is rounded to a whole percentage.
MEMORYSTATUS ComposeMemoryStatus(const MeminfoRecord& meminfo, std::optional<std::uint64_t> vmSize,
                                 DWORDLONG userSpace, std::optional<std::uint64_t> addressSpaceLimit);

}  // namespace platform
