// The clock read-out drawn by CLCD against the toolkit's own LCD widget
// painting the same eight characters at the same size, and against a plain
// copy of the box's pixels, all in one run; the recolouring that follows a
// colour change is measured too. The table printed at the end gives the ratios.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QLCDNumber>
#include <QString>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lcd/CLCD.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/qt/GuiApplication.h"
#include "platform/raster/Image.h"
#include "bench/support/RatioReport.h"

namespace {

constexpr int kBoxWidth = 113;
constexpr int kBoxHeight = 21;
constexpr const char* kClock = "12:34:56";

// The main window's clock: a 113 x 21 box with a 3-D border on its form, the
// read-out fitted to it and centred, colons blinking.
struct ClockReadout {
  std::shared_ptr<platform::Form> form = std::make_shared<platform::Form>("frmBench");
  std::shared_ptr<platform::PictureBox> box;
  std::shared_ptr<lcd::CLCD> lcd = std::make_shared<lcd::CLCD>();

  ClockReadout() {
    form->Move(0, 0, 3000, 1500);
    box = form->Add<platform::PictureBox>("picTime");
    box->SetBoundsTwips(0, 0, kBoxWidth * 15.0, kBoxHeight * 15.0);
    lcd->AutoSize(1);
    lcd->Alignment(2);
    lcd->BlinkColon(true);
    lcd->ForeColor(0x0000FF00);
    lcd->Container(box);
    lcd->Caption(kClock);
  }
};

void ClockCaption(benchmark::State& state) {
  ClockReadout clock;
  for (auto _ : state) {
    clock.lcd->Caption(kClock);
    benchmark::ClobberMemory();
  }
}

void ToolkitLcd(benchmark::State& state) {
  platform::EnsureGuiApplication();
  QLCDNumber number(8);
  number.setSegmentStyle(QLCDNumber::Filled);
  number.resize(kBoxWidth, kBoxHeight);
  QImage image(kBoxWidth, kBoxHeight, QImage::Format_RGB32);
  const QString text = QString::fromLatin1(kClock);
  for (auto _ : state) {
    number.display(text);
    number.render(&image);
    benchmark::DoNotOptimize(image.constBits());
    benchmark::ClobberMemory();
  }
}

void PlainCopy(benchmark::State& state) {
  const platform::Image source(kBoxWidth, kBoxHeight, 0x00123456);
  platform::Image target(kBoxWidth, kBoxHeight);
  for (auto _ : state) {
    for (int y = 0; y < kBoxHeight; ++y)
      std::memcpy(target.Row(y), source.Row(y), sizeof(std::uint32_t) * kBoxWidth);
    benchmark::DoNotOptimize(target.Row(0));
    benchmark::ClobberMemory();
  }
}

// A colour assignment recolours the whole strip and clears the box.
void ColourChange(benchmark::State& state) {
  ClockReadout clock;
  bool green = false;
  for (auto _ : state) {
    clock.lcd->ForeColor(green ? 0x0000FF00 : 0x000000FF);
    green = !green;
    benchmark::ClobberMemory();
  }
}

constexpr bench_support::Comparison kComparisons[] = {
    {"ToolkitLcd/113x21", "ClockCaption/113x21", "at least 10x"},
    {"ClockCaption/113x21", "PlainCopy/113x21", "within 20x"},
    {"ColourChange", "ClockCaption/113x21"},
    {"ColourChange", "PlainCopy/113x21"},
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("ClockCaption/113x21", ClockCaption);
  benchmark::RegisterBenchmark("ToolkitLcd/113x21", ToolkitLcd);
  benchmark::RegisterBenchmark("PlainCopy/113x21", PlainCopy);
  benchmark::RegisterBenchmark("ColourChange", ColourChange);
  return bench_support::RunWithRatios(argc, argv, kComparisons);
}
