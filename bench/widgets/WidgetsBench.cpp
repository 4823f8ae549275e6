// One tick of a clock shown in a widget: the new time set, then the widget
// repainted at once into its window's backing store (what the screen gets).
// Our LcdWidget against the toolkit's QLCDNumber, each a window of its own of
// the same size, showing the same clock in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLCDNumber>
#include <QString>
#include <cstdlib>

#include "bench/support/RatioReport.h"
#include "widgets/LcdWidget.h"

namespace {

QString ClockAt(int tick) {
  const int seconds = tick % 86400;
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The clock's size: what the read-out takes for it at its glyph height.
QSize ClockSize() {
  tarnwick::LcdWidget sizing;
  sizing.setCaption(ClockAt(0));
  return sizing.sizeHint();
}

void Show(QWidget& widget) {
  widget.setFixedSize(ClockSize());
  widget.show();
  QCoreApplication::processEvents();
}

void BM_LcdWidgetClockTick(benchmark::State& state) {
  tarnwick::LcdWidget clock;
  clock.setForeground(QColor(0, 255, 0));
  clock.setUnlitSegments(true);
  clock.setBlinkingColon(true);
  Show(clock);
  int tick = 0;
  for (auto _ : state) {
    clock.setCaption(ClockAt(++tick));
    clock.repaint();
  }
}
BENCHMARK(BM_LcdWidgetClockTick);

void ToolkitClockTick(benchmark::State& state, QLCDNumber::SegmentStyle style) {
  QLCDNumber clock(8);
  clock.setSegmentStyle(style);
  Show(clock);
  int tick = 0;
  for (auto _ : state) {
    clock.display(ClockAt(++tick));
    clock.repaint();
  }
}
BENCHMARK_CAPTURE(ToolkitClockTick, Flat, QLCDNumber::Flat);
BENCHMARK_CAPTURE(ToolkitClockTick, Filled, QLCDNumber::Filled);

constexpr bench_support::Comparison kComparisons[] = {
    {"ToolkitClockTick/Flat", "BM_LcdWidgetClockTick", "at least 5x"},
    {"ToolkitClockTick/Filled", "BM_LcdWidgetClockTick", "at least 5x"},
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The application ends before the process does: shown windows leave input
  // devices behind that must not outlive Qt's platform plug-in.
  QApplication app(argc, argv);
  return bench_support::RunWithRatios(argc, argv, kComparisons);
}
