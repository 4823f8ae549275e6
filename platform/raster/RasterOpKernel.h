#pragma once
// Internal to the raster layer: the one definition of what a truth table means,
// and the row loops generated from it for the block copies.
#include <cstdint>

namespace platform::detail {

inline constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;

// Bit (2*s + d) of `table` is the result for source bit s and destination bit d;
// the four minterms are OR-ed together. The fourth byte of a pixel is always 0.
constexpr std::uint32_t CombinePixel(std::uint8_t table, std::uint32_t source,
                                     std::uint32_t destination) {
  std::uint32_t result = 0;
  if (table & 0x1) result |= ~source & ~destination;
  if (table & 0x2) result |= ~source & destination;
  if (table & 0x4) result |= source & ~destination;
  if (table & 0x8) result |= source & destination;
  return result & kRgbMask;
}

// Combines `count` source pixels into `count` destination pixels. The spans
// either do not overlap or are the same span.
using RowKernel = void (*)(std::uint32_t* destination, const std::uint32_t* source, int count);

// The row loop for a table (only its low four bits count).
RowKernel RowKernelFor(std::uint8_t table);

}  // namespace platform::detail
