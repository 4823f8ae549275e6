/*
 * Turns rows of our pixels into Qt's, one ToQRgb a pixel. The first call to ToQRgbRow chooses a
 * loop for this processor and keeps it in a static, so later calls go straight through the
 * pointer.
 */
#include "platform/qt/ImageConversion.h"

namespace platform {

namespace {

using RowConversion = void (*)(const std::uint32_t*, QRgb*, int);

// Told that the rows do not overlap, the compiler converts several pixels a step.
void ConvertRow(const std::uint32_t* __restrict from, QRgb* __restrict to, int count) {
  for (int x = 0; x < count; ++x) to[x] = ToQRgb(from[x]);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Same body as ConvertRow, so a change to one belongs in both. Calling it on a processor without
// AVX2 would stop the program.
__attribute__((target("avx2"))) void ConvertRowAvx2(const std::uint32_t* __restrict from, QRgb* __restrict to,
                                                    int count) {
  for (int x = 0; x < count; ++x) to[x] = ToQRgb(from[x]);
}
#endif

RowConversion PickRowConversion() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  if (__builtin_cpu_supports("avx2")) return &ConvertRowAvx2;
#endif
  return &ConvertRow;
}

}  // namespace

void ToQRgbRow(const std::uint32_t* from, QRgb* to, int count) {
  static const RowConversion convert = PickRowConversion();
  convert(from, to, count);
}

}  // namespace platform
