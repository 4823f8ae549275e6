// The message sign's hot path, the scroll tick, against a plain copy of the
// display's pixels and against drawing a whole caption, in one run; and the
// colour change against five plain copies of the character set's picture,
// with the page faults it takes once warm. The table printed at the end gives
// the ratios.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstring>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSign.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/raster/Blit.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/Image.h"
#include "platform/raster/RasterOp.h"
#include "bench/support/RatioReport.h"

namespace {

using msgdisplay::CElectronicDisplay;

constexpr const char* kCaption = bench::kSignCaption;

using Sign = bench::BenchSign;

void PlainCopy(benchmark::State& state) {
  platform::Image source(345, 27, 0x00C0C0C0), target(345, 27);
  platform::ScopedDeviceContext s(source), d(target);
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::BitBlt(d.Handle(), 0, 0, 345, 27, s.Handle(), 0, 0, platform::SRCCOPY));
    benchmark::ClobberMemory();
  }
}

// One plain copy of the character set's 345 x 136 picture, row by row.
void PlainCopyOfTheSet(benchmark::State& state) {
  platform::Image source(345, 136, 0x00C0C0C0), target(345, 136);
  for (auto _ : state) {
    for (int y = 0; y < 136; ++y) std::memcpy(target.WritableRow(y), source.Row(y), 345 * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(target.Row(0));
    benchmark::ClobberMemory();
  }
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// One tick of scrolling as the timer gives it: Animate with the next step.
void ScrollStep(benchmark::State& state) {
  Sign sign(0);
  std::int16_t step = 0;
  for (auto _ : state) {
    step = static_cast<std::int16_t>(step == 32767 ? 1 : step + 1);
    sign.display->Animate(step);
    benchmark::ClobberMemory();
  }
}

// A static caption: the display cleared to 20 blank cells, then the 19 cells laid out.
void StaticCaption(benchmark::State& state) {
  Sign sign(1);
  for (auto _ : state) {
    sign.display->Caption(kCaption);
    benchmark::ClobberMemory();
  }
}

void Clear(benchmark::State& state) {
  Sign sign(1);
  for (auto _ : state) {
    sign.display->Cls();
    benchmark::ClobberMemory();
  }
}

// A colour change of a scrolling sign: the character set recoloured through
// the work form, the display cleared and the scroll started over.
void ColourChange(benchmark::State& state) {
  Sign sign(0);
  bool red = false;
  for (int warm = 0; warm < 2; ++warm) sign.display->ForeColor((red = !red) ? 0x000000FF : 0x00FFFFFF);
  const long faults = MinorFaults();
  for (auto _ : state) {
    sign.display->ForeColor((red = !red) ? 0x000000FF : 0x00FFFFFF);
    benchmark::ClobberMemory();
  }
  state.counters["faults"] =
      benchmark::Counter(static_cast<double>(MinorFaults() - faults), benchmark::Counter::kAvgIterations);
}

// Registered by hand so each name is exactly the one the ratio table looks up.
void RegisterAll() {
  benchmark::RegisterBenchmark("PlainCopy/345x27", PlainCopy);
  benchmark::RegisterBenchmark("PlainCopy/345x136", PlainCopyOfTheSet);
  benchmark::RegisterBenchmark("ScrollStep/115columns", ScrollStep);
  benchmark::RegisterBenchmark("StaticCaption/19chars", StaticCaption);
  benchmark::RegisterBenchmark("Cls/115columns", Clear);
  benchmark::RegisterBenchmark("PrepareCharacterSet/ForeColor", ColourChange);
}

constexpr bench_support::Comparison kComparisons[] = {
    {"ScrollStep/115columns", "PlainCopy/345x27", "within 3x"},
    {"ScrollStep/115columns", "StaticCaption/19chars"},
    {"Cls/115columns", "StaticCaption/19chars"},
    {"StaticCaption/19chars", "PlainCopy/345x27"},
    {"PrepareCharacterSet/ForeColor", "PlainCopy/345x136", "within 3x of five", 5},
    {"PrepareCharacterSet/ForeColor", "PlainCopy/345x27"},
    {"PrepareCharacterSet/ForeColor", "ScrollStep/115columns"},
};

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return bench_support::RunWithRatios(argc, argv, kComparisons);
}
