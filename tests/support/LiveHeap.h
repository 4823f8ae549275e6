#pragma once
// Bytes the program holds on the heap right now (what it has freed not
// counted, nor an address sanitizer's quarantine), for tests that check that
// memory does not grow with the work done.
#include <cstddef>

#include "tests/support/AddressSanitizer.h"

#if defined(TARNWICK_ADDRESS_SANITIZER)
// The sanitizer's own count (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace test_support {

inline std::size_t LiveHeapBytes() {
#if defined(TARNWICK_ADDRESS_SANITIZER)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace test_support
