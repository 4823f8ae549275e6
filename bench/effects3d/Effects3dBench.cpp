// A meter repaint and a shadowed caption, each per call, against a plain
// fill of the meter's rectangle (and that fill plus the meter's text)
// measured in the same run; the table at the end gives the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects3d/C3D.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "bench/support/RatioReport.h"

namespace {

constexpr int kL = 3, kT = 4, kW = 227, kH = 19;

std::shared_ptr<platform::Form> MeterForm() {
  auto form = std::make_shared<platform::Form>("frmBench");
  form->BorderStyle(platform::FormBorder::kNone);
  form->Move(0, 0, 260 * 15.0, 40 * 15.0);
  form->AutoRedraw(true);
  return form;
}

std::shared_ptr<platform::Label> MeterLabel(platform::Form& form, const char* caption = "") {
  auto label = form.Add<platform::Label>("lblMeter");
  label->SetBoundsTwips(kL * 15.0, kT * 15.0, kW * 15.0, kH * 15.0);
  label->Caption(caption);
  return label;
}

void Fill(benchmark::State& state) {
  auto form = MeterForm();
  form->ScaleMode(3);
  for (auto _ : state) {
    form->LineBy(kL, kT, kW, kH, 0x0000FF00, platform::LineStyle::FilledBox);
    benchmark::ClobberMemory();
  }
}

// The fill and the meter's text in the meter's font (black, bold, 10 points).
void FillAndText(benchmark::State& state) {
  auto form = MeterForm();
  form->ScaleMode(3);
  form->FontBold(true);
  form->FontSize(10);
  form->ForeColor(0);
  for (auto _ : state) {
    form->LineBy(kL, kT, kW, kH, 0x0000FF00, platform::LineStyle::FilledBox);
    form->CurrentX(100);
    form->CurrentY(kT + 1);
    form->Print(" 50%");
    benchmark::ClobberMemory();
  }
}

// As the main window paints its load meters: segmented, black bold 10-point text.
void SegmentedMeter(benchmark::State& state) {
  auto form = MeterForm();
  auto label = MeterLabel(*form);
  effects3d::C3D c3d;
  c3d.SolidMeter(false);
  c3d.FontBold(true);
  c3d.FontSize(10);
  c3d.ForeColor(0);
  c3d.FillColor(0x0000FF00);
  for (auto _ : state) {
    c3d.PercentMeter(label, 50);
    benchmark::ClobberMemory();
  }
}

// As the main window dresses its headings: drop shadow, 8 points.
void DropShadowCaption(benchmark::State& state) {
  auto form = MeterForm();
  auto label = MeterLabel(*form, "Physical memory:");
  effects3d::C3D c3d;
  c3d.Style(5);
  c3d.FontSize(8);
  c3d.ForeColor(0x80000002);
  for (auto _ : state) {
    c3d.Caption(label);
    benchmark::ClobberMemory();
  }
}

constexpr bench_support::Comparison kComparisons[] = {
    {"PercentMeter/segmented/50%", "Fill/227x19"},
    {"PercentMeter/segmented/50%", "FillAndText/227x19", "within 10x"},
    {"Caption/Style5/8pt", "Fill/227x19"},
    {"Caption/Style5/8pt", "FillAndText/227x19"},
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Fill/227x19", Fill);
  benchmark::RegisterBenchmark("FillAndText/227x19", FillAndText);
  benchmark::RegisterBenchmark("PercentMeter/segmented/50%", SegmentedMeter);
  benchmark::RegisterBenchmark("Caption/Style5/8pt", DropShadowCaption);
  return bench_support::RunWithRatios(argc, argv, kComparisons);
}
