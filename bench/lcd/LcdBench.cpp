// The clock read-out drawn by CLCD against the toolkit's own LCD widget
// painting the same eight characters at the same size, both producing the
// finished pixels of the same 113 x 21 rectangle, in one run. Our side
// composes the read-out's rectangle of the form, compares it with what was
// sent last and converts it into the band the X window is sent, as a repaint
// does (FormBands); the toolkit widget paints itself whole
// into an image (its Flat and its Filled segment style). The real tick also
// re-points the object at its box first, as the monitor's timer does. A plain
// copy of the box's pixels and the recolouring that follows a colour change
// are measured too. The table printed at the end gives the ratios.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QLCDNumber>
#include <QString>

#include <cstring>
#include <memory>

#include "bench/support/RatioReport.h"
#include "lcd/CLCD.h"
#include "platform/forms/Compose.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/FormBands.h"
#include "platform/raster/Image.h"

namespace {

constexpr int kBoxWidth = 113;
constexpr int kBoxHeight = 21;
// Where the main window has its clock, in its 365 x 295 client area.
constexpr int kBoxLeft = 119;
constexpr int kBoxTop = 268;
constexpr const char* kClocks[] = {"12:34:56", "12:34:57"};

// The main window's clock: a 113 x 21 box with a 3-D border on its form, the
// read-out fitted to it and centred, colons blinking; and the window's image.
struct ClockReadout {
  std::shared_ptr<platform::Form> form = std::make_shared<platform::Form>("frmBench");
  std::shared_ptr<platform::PictureBox> box;
  std::shared_ptr<lcd::CLCD> lcd = std::make_shared<lcd::CLCD>();
  platform::FormBands bands;
  const platform::FormBands::Sink sent = [](const std::uint32_t* pixels, int, int, int, int) {
    benchmark::DoNotOptimize(pixels);
    benchmark::ClobberMemory();
  };
  int second = 0;

  ClockReadout() {
    form->BorderStyle(platform::FormBorder::kNone);
    form->Move(0, 0, 365 * 15.0, 295 * 15.0);
    box = form->Add<platform::PictureBox>("pictime");
    box->SetBoundsTwips(kBoxLeft * 15.0, kBoxTop * 15.0, kBoxWidth * 15.0, kBoxHeight * 15.0);
    lcd->AutoSize(1);
    lcd->Alignment(2);
    lcd->BlinkColon(true);
    lcd->ForeColor(0x0000FF00);
    lcd->Container(box);
    lcd->Caption(kClocks[0]);
  }

  const char* NextText() {
    second ^= 1;
    return kClocks[second];
  }

  // What a repaint of the read-out's rectangle does: compose it, then write
  // it into the pixels the window is sent.
  void Show() {
    bands.Present(*form, QRect(kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight), 1,
                  platform::FormBands::Content::MayHaveChanged, sent);
  }
};

void ClockCaption(benchmark::State& state) {
  ClockReadout clock;
  for (auto _ : state) {
    clock.lcd->Caption(clock.NextText());
    clock.Show();
  }
}

// The monitor's tick: re-point the object at the clock's box (which clears
// the box and, had the colours changed, would recolour the strip), the new
// caption, the repaint.
void RealTick(benchmark::State& state) {
  ClockReadout clock;
  for (auto _ : state) {
    clock.lcd->Container(clock.box);
    clock.lcd->Caption(clock.NextText());
    clock.Show();
  }
}

void ToolkitLcd(benchmark::State& state, QLCDNumber::SegmentStyle style) {
  platform::EnsureGuiApplication();
  QLCDNumber number(8);
  number.setSegmentStyle(style);
  number.resize(kBoxWidth, kBoxHeight);
  QImage image(kBoxWidth, kBoxHeight, QImage::Format_RGB32);
  int second = 0;
  for (auto _ : state) {
    second ^= 1;
    number.display(QString::fromLatin1(kClocks[second]));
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
      std::memcpy(target.WritableRow(y), source.Row(y), sizeof(std::uint32_t) * kBoxWidth);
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
    {"ToolkitLcd/Flat/113x21", "RealTick/113x21", "at least 10x"},
    {"ToolkitLcd/Filled/113x21", "RealTick/113x21", "at least 10x"},
    {"ToolkitLcd/Flat/113x21", "ClockCaption/113x21"},
    {"ToolkitLcd/Filled/113x21", "ClockCaption/113x21"},
    {"ClockCaption/113x21", "PlainCopy/113x21", "within 20x"},
    {"RealTick/113x21", "ClockCaption/113x21"},
    {"ColourChange", "ClockCaption/113x21"},
    {"ColourChange", "PlainCopy/113x21"},
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("RealTick/113x21", RealTick);
  benchmark::RegisterBenchmark("ClockCaption/113x21", ClockCaption);
  benchmark::RegisterBenchmark("ToolkitLcd/Flat/113x21", ToolkitLcd, QLCDNumber::Flat);
  benchmark::RegisterBenchmark("ToolkitLcd/Filled/113x21", ToolkitLcd, QLCDNumber::Filled);
  benchmark::RegisterBenchmark("PlainCopy/113x21", PlainCopy);
  benchmark::RegisterBenchmark("ColourChange", ColourChange);
  return bench_support::RunWithRatios(argc, argv, kComparisons);
}
