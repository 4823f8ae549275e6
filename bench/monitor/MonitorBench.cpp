// Per-call costs of the monitor window: one clock tick, one tick with its
// memory refresh, and one repaint of the whole window, against a toolkit
// seven-segment clock painting itself whole at the clock's size (Flat and
// Filled). A tick here ends with the pixels the screen gets: every rectangle
// the tick asked to repaint is composed, compared with what was sent last and
// converted into the band the X window is sent, as the desktop window does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLCDNumber>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/Main.h"
#include "bench/support/RatioReport.h"
#include "platform/forms/Compose.h"
#include "platform/os/PrivateProfile.h"
#include "platform/forms/Services.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/FormBands.h"

namespace {

// A window that notes the rectangles asked for, and repaints them on demand
// into its image.
class RecordingView : public platform::FormView {
 public:
  explicit RecordingView(platform::Form& form) : form_(form) {}
  void Invalidate() override { Note(0, 0, form_.PersistentImage().Width(), form_.PersistentImage().Height()); }
  void InvalidateRect(int x, int y, int width, int height) override { Note(x, y, width, height); }
  void GeometryChanged() override {}
  void SetOnTop(bool) override {}
  void Raise() override {}

  void Repaint() {
    const int width = form_.PersistentImage().Width(), height = form_.PersistentImage().Height();
    for (const Rect& r : pending_) {
      const int x = std::max(r.x, 0), y = std::max(r.y, 0);
      const int w = std::min(r.x + r.width, width) - x, h = std::min(r.y + r.height, height) - y;
      if (w <= 0 || h <= 0) continue;
      bands_.Present(form_, QRect(x, y, w, h), 1, platform::FormBands::Content::MayHaveChanged, sent_);
    }
    pending_.clear();
  }

 private:
  struct Rect {
    int x, y, width, height;
    bool operator==(const Rect&) const = default;
  };
  // The toolkit joins repeated requests for one rectangle into one repaint.
  void Note(int x, int y, int width, int height) {
    const Rect r{x, y, width, height};
    for (const Rect& p : pending_)
      if (p == r) return;
    pending_.push_back(r);
  }

  platform::Form& form_;
  std::vector<Rect> pending_;
  platform::FormBands bands_;
  const platform::FormBands::Sink sent_ = [](const std::uint32_t* pixels, int, int, int, int) {
    benchmark::DoNotOptimize(pixels);
    benchmark::ClobberMemory();
  };
};

class RecordingViews : public platform::ViewFactory {
 public:
  std::unique_ptr<platform::FormView> CreateView(platform::Form& form) override {
    auto view = std::make_unique<RecordingView>(form);
    last = view.get();
    return view;
  }
  RecordingView* last = nullptr;
};

struct FullWindow {
  RecordingViews views;
  platform::ServiceScope<platform::ViewFactory> scope{&views};
  std::shared_ptr<app::Main> main;

  FullWindow() {
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / "tarnwick-bench.ini";
    std::filesystem::remove(settings);
    platform::SetProfileFileOverride(settings.string());
    main = std::make_shared<app::Main>();
    main->Show();
    main->Command1->Click();  // the full layout, every read-out in view
    views.last->Repaint();
  }
  ~FullWindow() { main->Unload(); }
};

void BM_ClockTick(benchmark::State& state) {
  FullWindow window;
  for (auto _ : state) {
    window.main->nTicks = 0;  // a tick that only advances the clock
    window.main->RunTicks(1);
    window.views.last->Repaint();
  }
}
BENCHMARK(BM_ClockTick);

void BM_TickWithMemoryRefresh(benchmark::State& state) {
  FullWindow window;
  for (auto _ : state) {
    window.main->nTicks = 2;  // the third tick: clock, seven readings, six read-outs, four meters
    window.main->RunTicks(1);
    window.views.last->Repaint();
  }
}
BENCHMARK(BM_TickWithMemoryRefresh);

void BM_ComposeWindow(benchmark::State& state) {
  FullWindow window;
  for (auto _ : state) benchmark::DoNotOptimize(platform::ComposeForm(*window.main));
}
BENCHMARK(BM_ComposeWindow);

// The same once the captions' rows are packed, as the window packs them a few
// showings after it first shows; the meters, redrawn at every memory
// refresh, are not.
void BM_ComposeWindowPacked(benchmark::State& state) {
  FullWindow window;
  window.main->PersistentImage().Pack(0);
  window.main->nTicks = 2;
  window.main->RunTicks(1);
  for (auto _ : state) benchmark::DoNotOptimize(platform::ComposeForm(*window.main));
}
BENCHMARK(BM_ComposeWindowPacked);

void ToolkitClockPaint(benchmark::State& state, QLCDNumber::SegmentStyle style) {
  platform::EnsureGuiApplication();
  QLCDNumber clock(8);
  clock.setSegmentStyle(style);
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
BENCHMARK_CAPTURE(ToolkitClockPaint, Flat, QLCDNumber::Flat);
BENCHMARK_CAPTURE(ToolkitClockPaint, Filled, QLCDNumber::Filled);

constexpr bench_support::Comparison kComparisons[] = {
    {"ToolkitClockPaint/Flat", "BM_ClockTick", "at least 10x"},
    {"ToolkitClockPaint/Filled", "BM_ClockTick", "at least 10x"},
    {"BM_TickWithMemoryRefresh", "ToolkitClockPaint/Flat"},
    {"BM_ComposeWindow", "ToolkitClockPaint/Flat"},
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return bench_support::RunWithRatios(argc, argv, kComparisons);
}
