// PercentMeter against its geometry: outline, bar or segments, the clears and the text.
#include <gtest/gtest.h>

#include <algorithm>

#include "Fixtures.h"
#include "effects3d/C3D.h"
#include "effects3d/MeterColour.h"

using effects3d::C3D;
using namespace fixtures;

namespace {

constexpr int kL = 3, kT = 4, kW = 227, kH = 19;
constexpr int kMid = kT + kH / 2;

struct Meter {
  std::shared_ptr<platform::Form> form = Canvas(260, 40);
  std::shared_ptr<platform::Label> label = LabelAt(*form, kL, kT, kW, kH, "ignored");
  C3D c3d;
  Meter() {
    c3d.FillColor(kRed);
    c3d.ShowPercent(false);
  }
  Colour At(int x, int y = kMid) const { return PixelAt(*form, x, y); }
  // The columns of the interior row that show the bar's colour.
  std::vector<int> FilledColumns() const {
    std::vector<int> columns;
    for (int x = kL - 1; x <= kL + kW + 1; ++x)
      if (At(x) == kRed) columns.push_back(x);
    return columns;
  }
};

std::vector<int> Range(int first, int last) {
  std::vector<int> columns;
  for (int x = first; x <= last; ++x) columns.push_back(x);
  return columns;
}

TEST(PercentMeter, SegmentedWorkedExample) {
  Meter m;
  m.c3d.SolidMeter(false);
  m.c3d.PercentMeter(m.label, 50);
  std::vector<int> expected;
  for (int start : {4, 19, 34, 49, 64, 79, 94, 109}) {
    for (int x : Range(start, start + 12)) expected.push_back(x);
  }
  EXPECT_EQ(m.FilledColumns(), expected);
  EXPECT_FALSE(m.label->Visible());
  // The interior is cleared from its top to its bottom row, nothing above or below.
  EXPECT_EQ(m.At(4, kT + 1), kRed);
  EXPECT_EQ(m.At(4, kT + kH - 1), kRed);
  EXPECT_EQ(m.At(4, kT), kGreen);
}

TEST(PercentMeter, OutlineInTheEdgeColours) {
  for (std::int16_t style : {0, 1}) {
    Meter m;
    m.c3d.Style(style);
    m.c3d.PercentMeter(m.label, 10);
    const Colour dark = kGrey, light = kWhite;
    const Colour topLeft = style == 1 ? light : dark, bottomRight = style == 1 ? dark : light;
    EXPECT_EQ(m.At(kL - 1, kMid), topLeft) << style;
    EXPECT_EQ(m.At(100, kT - 1), topLeft) << style;
    EXPECT_EQ(m.At(kL + kW + 1, kMid), bottomRight) << style;
    EXPECT_EQ(m.At(100, kT + kH + 1), bottomRight) << style;
  }
}

TEST(PercentMeter, SolidBarGrowsAndFalls) {
  struct Case {
    std::vector<std::int16_t> percents;
    int lastFilled;  // the bar covers L + 1 to here
  };
  // bar = (225 * p) \ 100; the box covers both of its corners.
  const Case cases[] = {
      {{30}, 4 + 67},  {{30, 80}, 4 + 180}, {{80, 30}, 4 + 67}, {{0}, 4},
      {{100}, 4 + 225}, {{-20}, 4},          {{150}, 4 + 225},
  };
  for (const Case& c : cases) {
    Meter m;
    for (std::int16_t p : c.percents) m.c3d.PercentMeter(m.label, p);
    EXPECT_EQ(m.FilledColumns(), Range(kL + 1, c.lastFilled)) << c.percents.back();
  }
}

TEST(PercentMeter, SegmentedEnds) {
  Meter m;
  m.c3d.SolidMeter(false);
  m.c3d.PercentMeter(m.label, 0);
  EXPECT_TRUE(m.FilledColumns().empty());
  // At 100 % the last segment starts at 214, 15 before the right edge at 229: not cut.
  m.c3d.PercentMeter(m.label, 100);
  const std::vector<int> filled = m.FilledColumns();
  EXPECT_EQ(filled.front(), 4);
  EXPECT_EQ(filled.back(), 214 + 12);

  // A meter whose last segment starts fewer than 10 pixels before the edge is cut there.
  Meter narrow;
  narrow.label->SetBoundsTwips(kL * 15.0, kT * 15.0, 36 * 15.0, kH * 15.0);
  narrow.c3d.SolidMeter(false);
  narrow.c3d.PercentMeter(narrow.label, 100);
  std::vector<int> expected = Range(4, 16);
  for (int x : Range(19, 31)) expected.push_back(x);
  for (int x : Range(34, 38)) expected.push_back(x);  // from 34 by 38 - 34
  EXPECT_EQ(narrow.FilledColumns(), expected);
}

// The text: the value as given, a blank before it for 0 and up, centred on
// the meter's width and one pixel below its top, in the object's font and
// colour; the same meter without text plus the text printed alone.
TEST(PercentMeter, PercentTextAsPrintedAlone) {
  struct Case {
    std::int16_t percent;
    const char* text;
  };
  for (const Case& c : {Case{50, " 50%"}, Case{0, " 0%"}, Case{-7, "-7%"}, Case{150, " 150%"}}) {
    Meter shown;
    shown.c3d.ShowPercent(true);
    shown.c3d.ForeColor(kBlack);
    shown.c3d.FontBold(true);
    shown.c3d.FontSize(10);
    shown.c3d.PercentMeter(shown.label, c.percent);

    Meter expected;
    expected.c3d.PercentMeter(expected.label, c.percent);
    platform::Form& form = *expected.form;
    form.ScaleMode(3);
    form.FontBold(true);
    form.FontSize(10);
    const int tx = kL + (kW - static_cast<int>(form.TextWidth(c.text))) / 2;
    form.CurrentX(tx);
    form.CurrentY(kT + 1);
    form.ForeColor(0);
    form.Print(c.text);
    EXPECT_EQ(shown.form->PersistentImage(), form.PersistentImage()) << c.text;
  }
}

TEST(PercentMeter, AHiddenLabelIsNotHiddenAgain) {
  auto form = Canvas();
  auto label = LabelAt(*form, 10, 10, 50, 10);
  auto named = std::make_shared<NamedSurface>(label);
  label->Visible(false);
  // The named stand-in reads the label's members and logs them.
  C3D c3d;
  c3d.ShowPercent(false);
  c3d.PercentMeter(named, 20);
  EXPECT_EQ(std::count(named->log.begin(), named->log.end(), "Let Visible=0"), 0);
  label->Visible(true);
  c3d.PercentMeter(named, 20);
  EXPECT_EQ(std::count(named->log.begin(), named->log.end(), "Let Visible=0"), 1);
}

TEST(PercentMeter, ColourByLoadTurnsAbove70AndAt90) {
  struct Case {
    std::int64_t load;
    Colour colour;
  };
  constexpr Colour kYellow = 0x0000FFFF;
  const Case cases[] = {{-3, kGreen}, {70, kGreen}, {71, kYellow}, {89, kYellow}, {90, kRed}, {100, kRed}};
  for (const Case& c : cases) EXPECT_EQ(effects3d::MeterColour(c.load), c.colour) << c.load;
}

// What assistive technologies are told: the label still stands for the
// meter painted in its place, with the percentage it shows.
TEST(PercentMeter, TheLabelCarriesTheShownPercentage) {
  struct Case {
    std::int16_t percent;
    int told;
  };
  for (const Case c : {Case{40, 40}, Case{-5, 0}, Case{250, 100}}) {
    Meter meter;
    meter.c3d.PercentMeter(meter.label, c.percent);
    EXPECT_FALSE(meter.label->Visible());
    EXPECT_TRUE(meter.label->Shown()) << c.percent;
    EXPECT_EQ(meter.label->ShownValue(), c.told) << c.percent;
    EXPECT_EQ(meter.label->Role(), platform::AccessibleRole::ProgressBar);
  }
}

}  // namespace
