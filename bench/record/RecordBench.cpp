// Recording a scrolling sign as an animated picture against playing the same
// ticks without recording, in one run; the table printed at the end gives the
// ratios. The scroll is the costly case: every tick moves the whole width, so
// every frame's changed rectangle is nearly the whole sign. A wipe (effect 21)
// is the other end: each step uncovers three dot columns.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/support/RatioReport.h"
#include "examples/sign/SignRecorder.h"
#include "bench/support/BenchSign.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Recorders.h"

namespace {

using msgdisplay::CElectronicDisplay;

constexpr int kTicks = 600;  // 18 s of a sign scrolling every 30 ms
constexpr const char* kCaption = bench::kSignCaption;

// The benchmarks' sign, scrolling its caption every 30 ms.
struct Sign : bench::BenchSign {
  explicit Sign(std::int16_t effect = 0) : BenchSign(effect, 30) {}
};

std::string Folder() {
  static const std::string folder = [] {
    std::string pattern = "/tmp/record-bench.XXXXXX";
    return std::string(mkdtemp(pattern.data()));
  }();
  return folder;
}

// The ticks alone, as the program plays them when it only renders.
void Render(benchmark::State& state) {
  Sign sign;
  for (auto _ : state) {
    for (int i = 0; i < kTicks; ++i) sign.scheduler.Advance(*sign.scheduler.NextDue() - sign.scheduler.Now());
    benchmark::ClobberMemory();
  }
}

// The same ticks recorded: file opened, every frame encoded, file completed.
void Record(benchmark::State& state, const char* extension) {
  Sign sign;
  const std::string path = Folder() + "/sign" + extension;
  for (auto _ : state) {
    SignRecorder recorder(*sign.box, sign.scheduler, path);
    for (int i = 0; i < kTicks; ++i) recorder.Step();
    recorder.Finish(*sign.scheduler.NextDue());
  }
  unlink(path.c_str());
}

// One whole wipe, from the caption's assignment until the effect stops its timer.
void RenderWipe(benchmark::State& state) {
  Sign sign(21);
  for (auto _ : state) {
    sign.display->Caption(kCaption);
    while (const auto due = sign.scheduler.NextDue()) sign.scheduler.Advance(*due - sign.scheduler.Now());
    benchmark::ClobberMemory();
  }
}

void RecordWipe(benchmark::State& state, const char* extension) {
  Sign sign(21);
  const std::string path = Folder() + "/wipe" + extension;
  for (auto _ : state) {
    sign.display->Caption(kCaption);
    SignRecorder recorder(*sign.box, sign.scheduler, path);
    while (recorder.Step()) {
    }
    recorder.Finish(sign.scheduler.Now() + 1);
  }
  unlink(path.c_str());
}

void RegisterAll() {
  benchmark::RegisterBenchmark("Render/600ticks", Render);
  benchmark::RegisterBenchmark("RecordGif/600ticks", Record, ".gif");
  benchmark::RegisterBenchmark("RecordWebP/600ticks", Record, ".webp");
  benchmark::RegisterBenchmark("RenderWipe/effect21", RenderWipe);
  benchmark::RegisterBenchmark("RecordWipeGif/effect21", RecordWipe, ".gif");
  benchmark::RegisterBenchmark("RecordWipeWebP/effect21", RecordWipe, ".webp");
}

constexpr bench_support::Comparison kComparisons[] = {
    {"RecordGif/600ticks", "Render/600ticks", "within 3x"},
    {"RecordWebP/600ticks", "Render/600ticks", "within 3x"},
    {"RecordWipeGif/effect21", "RenderWipe/effect21"},
    {"RecordWipeWebP/effect21", "RenderWipe/effect21"},
};

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  const int status = bench_support::RunWithRatios(argc, argv, kComparisons);
  rmdir(Folder().c_str());
  return status;
}
