// Per-call costs of the monitor window: one clock tick, one tick with its
// memory refresh, and one repaint of the whole window, against a toolkit
// seven-segment clock repainting at the clock's size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLCDNumber>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/Main.h"
#include "bench/support/RatioReport.h"
#include "platform/forms/Compose.h"
#include "platform/os/PrivateProfile.h"
#include "platform/qt/GuiApplication.h"

namespace {

std::shared_ptr<app::Main> FullWindow() {
  const std::filesystem::path settings = std::filesystem::temp_directory_path() / "tarnwick-bench.ini";
  std::filesystem::remove(settings);
  platform::SetProfileFileOverride(settings.string());
  auto main = std::make_shared<app::Main>();
  main->Load();
  main->Command1->Click();  // the full layout, every read-out in view
  return main;
}

void BM_ClockTick(benchmark::State& state) {
  auto main = FullWindow();
  for (auto _ : state) {
    main->nTicks = 0;  // a tick that only advances the clock
    main->RunTicks(1);
  }
}
BENCHMARK(BM_ClockTick);

void BM_TickWithMemoryRefresh(benchmark::State& state) {
  auto main = FullWindow();
  for (auto _ : state) {
    main->nTicks = 2;  // the third tick: clock, seven readings, six read-outs, four meters
    main->RunTicks(1);
  }
}
BENCHMARK(BM_TickWithMemoryRefresh);

void BM_ComposeWindow(benchmark::State& state) {
  auto main = FullWindow();
  for (auto _ : state) benchmark::DoNotOptimize(platform::ComposeForm(*main));
}
BENCHMARK(BM_ComposeWindow);

void BM_ToolkitClockRepaint(benchmark::State& state) {
  platform::EnsureGuiApplication();
  QLCDNumber clock(8);
  clock.setSegmentStyle(QLCDNumber::Flat);
  clock.resize(113, 21);
  QImage image(113, 21, QImage::Format_RGB32);
  int second = 0;
  for (auto _ : state) {
    second = (second + 1) % 60;
    clock.display(QStringLiteral("12:34:%1").arg(second, 2, 10, QLatin1Char('0')));
    clock.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_ToolkitClockRepaint);

constexpr bench_support::Comparison kComparisons[] = {
    {"BM_ClockTick", "BM_ToolkitClockRepaint"},
    {"BM_TickWithMemoryRefresh", "BM_ToolkitClockRepaint"},
    {"BM_ComposeWindow", "BM_ToolkitClockRepaint"},
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return bench_support::RunWithRatios(argc, argv, kComparisons);
}
