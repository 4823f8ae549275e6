#include "platform/raster/RasterOp.h"

#include <array>
#include <cstring>
#include <utility>

#include "platform/raster/RasterOpKernel.h"

namespace platform {

std::optional<std::uint8_t> TruthTableOf(std::uint32_t rop) {
  // Bits 24 to 31 are no part of any of the sixteen codes.
  if ((rop & 0xFF000000u) != 0) return std::nullopt;
  const auto table = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
  // A code that ignores the brush gives the same result for pattern bit 0
  // (low nibble) and pattern bit 1 (high nibble).
  if ((table >> 4) != (table & 0x0F)) return std::nullopt;
  return table;
}

std::uint32_t ApplyTruthTable(std::uint8_t table, std::uint32_t source, std::uint32_t destination) {
  return detail::CombinePixel(table, source, destination);
}

namespace detail {

namespace {

static_assert(CombinePixel(0xC, 0x123456, 0x654321) == 0x123456);
static_assert(CombinePixel(0xA, 0x123456, 0x654321) == 0x654321);

// With the table a constant, CombinePixel folds to the one or two bit
// operations of the code and the loop vectorises.
template <std::uint8_t Table>
[[gnu::always_inline]] inline void CombineLoop(std::uint32_t* destination, const std::uint32_t* source,
                                               int count) {
  for (int i = 0; i < count; ++i) destination[i] = CombinePixel(Table, source[i], destination[i]);
}

// The row loop for one table, for the baseline instruction set.
template <std::uint8_t Table>
struct Portable {
  static void Combine(std::uint32_t* destination, const std::uint32_t* source, int count) {
    CombineLoop<Table>(destination, source, count);
  }
};

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TARNWICK_RASTER_AVX2 1
// The same loop for 32-byte vectors, chosen at run time where the processor
// has them; it roughly halves the time of the codes that read the destination.
template <std::uint8_t Table>
struct Avx2 {
  __attribute__((target("avx2"))) static void Combine(std::uint32_t* destination,
                                                      const std::uint32_t* source, int count) {
    CombineLoop<Table>(destination, source, count);
  }
};
#endif

// Source copy: pixels already hold a clear fourth byte, so rows move as they are.
void CopyRow(std::uint32_t* destination, const std::uint32_t* source, int count) {
  if (destination != source) std::memmove(destination, source, sizeof(std::uint32_t) * count);
}

// Destination unchanged.
void KeepRow(std::uint32_t*, const std::uint32_t*, int) {}

using Kernels = std::array<RowKernel, 16>;

template <template <std::uint8_t> class Row, std::size_t... Tables>
constexpr Kernels MakeKernels(std::index_sequence<Tables...>) {
  Kernels kernels = {&Row<static_cast<std::uint8_t>(Tables)>::Combine...};
  kernels[0xC] = &CopyRow;
  kernels[0xA] = &KeepRow;
  return kernels;
}

const Kernels& TheKernels() {
  static const Kernels kernels = [] {
#ifdef TARNWICK_RASTER_AVX2
    if (__builtin_cpu_supports("avx2")) return MakeKernels<Avx2>(std::make_index_sequence<16>{});
#endif
    return MakeKernels<Portable>(std::make_index_sequence<16>{});
  }();
  return kernels;
}

}  // namespace

RowKernel RowKernelFor(std::uint8_t table) { return TheKernels()[table & 0x0F]; }

}  // namespace detail

}  // namespace platform
