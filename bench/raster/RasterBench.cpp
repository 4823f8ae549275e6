// Block copies against memcpy of the same rows, measured in one run; the table
// printed at the end gives each copy's time as a ratio of its baseline.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/raster/Blit.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/Image.h"
#include "platform/raster/RasterOp.h"
#include "bench/support/RatioReport.h"

namespace {

using platform::Image;
using platform::ScopedDeviceContext;

// A picture of scattered RGB values.
Image Patterned(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.SetPixel(x, y, (static_cast<platform::Colour>(x) * 2654435761u + static_cast<platform::Colour>(y)) & 0x00FFFFFFu);
  return image;
}

void Memcpy(benchmark::State& state, int width, int height) {
  const Image source = Patterned(width, height);
  Image target(width, height);
  for (auto _ : state) {
    for (int y = 0; y < height; ++y)
      std::memcpy(target.WritableRow(y), source.Row(y), sizeof(std::uint32_t) * width);
    benchmark::DoNotOptimize(target.Row(0));
    benchmark::ClobberMemory();
  }
}

void Blit(benchmark::State& state, std::uint32_t rop, int width, int height) {
  Image source = Patterned(width, height);
  Image target = Patterned(width, height);
  ScopedDeviceContext s(source), d(target);
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::BitBlt(d.Handle(), 0, 0, width, height, s.Handle(), 0, 0, rop));
    benchmark::ClobberMemory();
  }
}

// The recolouring of a three-colour strip: two fills and five copies, each
// over the whole 226 x 50 image.
void Recolour(benchmark::State& state) {
  constexpr int kWidth = 226, kHeight = 50;
  Image strip(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      strip.SetPixel(x, y, (x + y) % 3 == 0 ? 0x00FFFFFF : (x + y) % 3 == 1 ? 0x00C0C0C0 : 0);
  Image work1(kWidth, kHeight), work2(kWidth, kHeight), result(kWidth, kHeight);
  ScopedDeviceContext s(strip), t1(work1), t2(work2), p(result);
  const platform::Colour fore = 0x0000FF00, back = 0;
  for (auto _ : state) {
    work2.Fill(back);
    platform::BitBlt(t1.Handle(), 0, 0, 3390, 750, s.Handle(), 0, 0, platform::NOTSRCCOPY);
    platform::BitBlt(t2.Handle(), 0, 0, 3390, 750, t1.Handle(), 0, 0, platform::SRCAND);
    work1.Fill(fore);
    platform::BitBlt(t1.Handle(), 0, 0, 3390, 750, s.Handle(), 0, 0, platform::SRCAND);
    platform::BitBlt(p.Handle(), 0, 0, 3390, 750, t2.Handle(), 0, 0, platform::SRCCOPY);
    platform::BitBlt(p.Handle(), 0, 0, 3390, 750, t1.Handle(), 0, 0, platform::SRCPAINT);
    benchmark::DoNotOptimize(result.Row(0));
    benchmark::ClobberMemory();
  }
}

// One wide LCD cell drawn at its display size.
void StretchCell(benchmark::State& state) {
  Image strip = Patterned(226, 50);
  Image target(200, 40);
  ScopedDeviceContext s(strip), d(target);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        platform::StretchBlt(d.Handle(), 20, 5, 10, 17, s.Handle(), 28, 25, 14, 25, platform::SRCCOPY));
    benchmark::ClobberMemory();
  }
}

// Registered by hand so each name is exactly the one the ratio table looks up.
void RegisterAll() {
  for (const auto& [width, height] : {std::pair{345, 136}, std::pair{113, 21}, std::pair{226, 50}, std::pair{10, 17}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    benchmark::RegisterBenchmark(("memcpy/" + size).c_str(), Memcpy, width, height);
  }
  struct Named {
    const char* name;
    std::uint32_t rop;
    int width, height;
  };
  const Named blits[] = {
      {"BitBlt/SRCCOPY/345x136", platform::SRCCOPY, 345, 136},
      {"BitBlt/SRCCOPY/113x21", platform::SRCCOPY, 113, 21},
      {"BitBlt/SRCAND/345x136", platform::SRCAND, 345, 136},
      {"BitBlt/SRCPAINT/345x136", platform::SRCPAINT, 345, 136},
      {"BitBlt/NOTSRCCOPY/345x136", platform::NOTSRCCOPY, 345, 136},
  };
  for (const Named& blit : blits)
    benchmark::RegisterBenchmark(blit.name, Blit, blit.rop, blit.width, blit.height);
  benchmark::RegisterBenchmark("Recolour/226x50", Recolour);
  benchmark::RegisterBenchmark("StretchBlt/14x25to10x17", StretchCell);
}

// Each measured copy and the baseline it is held against: `passes` copies of
// the baseline's rows make the same amount of work.
constexpr bench_support::Comparison kComparisons[] = {
    {"BitBlt/SRCCOPY/345x136", "memcpy/345x136", "within 1.5x"},
    {"BitBlt/SRCCOPY/113x21", "memcpy/113x21", "within 1.5x"},
    {"BitBlt/SRCAND/345x136", "memcpy/345x136", "within 3x"},
    {"BitBlt/SRCPAINT/345x136", "memcpy/345x136", "within 3x"},
    {"BitBlt/NOTSRCCOPY/345x136", "memcpy/345x136", "within 3x"},
    {"Recolour/226x50", "memcpy/226x50", "within 3x", 7},
    {"StretchBlt/14x25to10x17", "memcpy/10x17", "within 3x"},
};

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return bench_support::RunWithRatios(argc, argv, kComparisons);
}
