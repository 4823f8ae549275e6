// Each widget paints exactly what its class draws on a picture box of the
// widget's size with the same settings.
#include <QColor>
#include <initializer_list>
#include <span>
#include <string>

#include "WidgetFixture.h"
#include "automation/Variant.h"
#include "effects3d/C3D.h"
#include "lcd/CLCD.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "platform/forms/Label.h"
#include "platform/forms/Recorders.h"
#include "platform/raster/Colour.h"
#include "widgets/LcdWidget.h"
#include "widgets/MeterWidget.h"
#include "widgets/SignWidget.h"

namespace widgetstest {
namespace {

using platform::Rgb;

// One setting of the read-out; the size is in pixels and goes to the widget and to the reference
// box alike.
struct LcdCase {
  const char* name;
  const char* caption;
  lcd::AutoSizeMode mode;
  lcd::Alignment alignment;
  bool unlit;
  int width, height;
};

class LcdRendering : public WidgetTest, public ::testing::WithParamInterface<LcdCase> {};

// The widget and a CLCD on a reference box get the same settings, and their pictures must agree
// pixel for pixel. On both sides the caption comes last, after the size and the other settings.
TEST_P(LcdRendering, GrabEqualsTheReadoutOnABoxOfTheSameSize) {
  const LcdCase& c = GetParam();
  tarnwick::LcdWidget widget;
  widget.setSizeMode(c.mode);
  widget.setForeground(QColor(0, 255, 0));
  widget.setBackground(QColor(0, 0, 64));
  widget.setAlignment(c.alignment);
  widget.setUnlitSegments(c.unlit);
  Sized(widget, c.width, c.height);
  widget.setCaption(c.caption);

  ReferenceBox reference(c.width, c.height);
  lcd::CLCD readout;
  readout.AutoSize(c.mode);
  readout.ForeColor(Rgb(0, 255, 0));
  readout.BackColor(Rgb(0, 0, 64));
  readout.Alignment(c.alignment);
  readout.ShowUnlitSegments(c.unlit);
  readout.Container(reference.box);
  readout.Caption(c.caption);
  EXPECT_TRUE(SamePixels(Grabbed(widget), reference.Image()));
}

INSTANTIATE_TEST_SUITE_P(Settings, LcdRendering,
                         ::testing::Values(LcdCase{"ClockCentred", "12:34", lcd::AutoSizeMode::LcdFitsContainer, lcd::Alignment::Centred,
                                                   false, 200, 50},
                                           LcdCase{"FigureRightUnlit", "1048576", lcd::AutoSizeMode::LcdFitsContainer,
                                                   lcd::Alignment::Right, true, 150, 31},
                                           LcdCase{"NegativeKeptLeft", "-7.5", lcd::AutoSizeMode::KeepSizes, lcd::Alignment::Left, true,
                                                   120, 40}),
                         [](const auto& row) { return std::string(row.param.name); });

// At its size hint the read-out fills the widget exactly: centred it shows
// what it shows aligned left, and two pixels more move it; its height is the
// glyph height the class fits a box to.
TEST_F(WidgetTest, LcdSizeHintFitsTheCaptionExactly) {
  for (const char* caption : {"23:59:59", "1.5", "-42 AP", "8"}) {
    SCOPED_TRACE(caption);
    tarnwick::LcdWidget left, centred;
    left.setAlignment(lcd::Alignment::Left);
    centred.setAlignment(lcd::Alignment::Centred);
    left.setCaption(caption);
    centred.setCaption(caption);
    ASSERT_EQ(left.sizeHint().height(), 25);
    left.resize(left.sizeHint());
    // Both take the hint of the left-aligned one, so a caption that fills it leaves centring no
    // room to move it.
    centred.resize(left.sizeHint());
    EXPECT_TRUE(SamePixels(Grabbed(left), Grabbed(centred)));
    // Centred, two spare pixels make a margin of one whole pixel on each side.
    centred.resize(left.sizeHint() + QSize(2, 0));
    // The wider picture is first cut to the narrower one's size: SamePixels fails on unequal
    // sizes, and the check would then pass without anything having moved.
    EXPECT_FALSE(SamePixels(Grabbed(centred).copy(0, 0, left.width(), left.height()), Grabbed(left)));
  }
}

// Effect 1 shows the caption at once and 0 scrolls it; ticks is the number of intervals let pass
// before the pictures are compared.
struct SignCase {
  const char* name;
  std::int16_t effect;
  bool grid;
  tarnwick::SignWidget::Border border;
  int ticks;
};

class SignRendering : public WidgetTest, public ::testing::WithParamInterface<SignCase> {
 protected:
  // Declared before useScheduler, which is given its address: members are destroyed in reverse
  // order, so the scope ends while the scheduler still exists.
  platform::ManualScheduler scheduler;
  platform::ServiceScope<platform::Scheduler> useScheduler{&scheduler};
};

// Both signs run on one clock: after the same ticks they show the same dots.
TEST_P(SignRendering, GrabEqualsTheDisplayOnABoxOfTheSameSize) {
  const SignCase& c = GetParam();
  tarnwick::SignWidget widget;
  Sized(widget, 240, 32);
  widget.setBorder(c.border);
  widget.setGrid(c.grid);
  widget.setForeground(QColor(255, 255, 0));
  widget.setInterval(30);
  widget.setEffect(c.effect);
  widget.setCaption("Hello 95");

  // The display sizes its box to its rows of dots; past it the widget shows the sign's background.
  ReferenceBox reference(240, 32, static_cast<int>(c.border));
  reference.form->BackColor(0);
  // The display is set to report when it has finished; this routine takes the report with whatever
  // arguments it has and returns an empty Variant, so it changes nothing in the picture.
  reference.form->RegisterRoutine("DorvelElectronicDisplay_Finished",
                                  [](std::span<automation::Variant>) { return automation::Variant(); });
  auto display = msgdisplay::CElectronicDisplay::Create();
  display->NotifyDelay(0);
  display->NotifyWhenFinished(true);
  display->ShowGrid(c.grid);
  display->ForeColor(Rgb(255, 255, 0));
  display->Interval(30);
  display->Effect(c.effect);
  display->Container(reference.box);
  display->Caption("Hello 95");
  // One call moves both signs, since both were made under the same scheduler: 25 ticks of 30 are
  // 750 on its clock, 60 are 1800, and 0 leaves the first picture.
  scheduler.Advance(30 * c.ticks);
  EXPECT_TRUE(SamePixels(Grabbed(widget), reference.Image()));
  // Ends the display while the fixture's scheduler is still there.
  display->Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Settings, SignRendering,
                         ::testing::Values(SignCase{"StaticGrid", 1, true, tarnwick::SignWidget::Border::None, 0},
                                           SignCase{"StaticSunkenNoGrid", 1, false, tarnwick::SignWidget::Border::Sunken, 0},
                                           SignCase{"ScrolledFlat", 0, true, tarnwick::SignWidget::Border::Flat, 25},
                                           SignCase{"ScrolledFarther", 0, true, tarnwick::SignWidget::Border::None, 60}),
                         [](const auto& row) { return std::string(row.param.name); });

// With byLoad the colour of the bar follows percent; otherwise the bar is blue.
struct MeterCase {
  const char* name;
  int percent;
  bool segmented;
  bool showPercent;
  bool byLoad;
  int width, height;
};

class MeterRendering : public WidgetTest, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(MeterRendering, GrabEqualsTheMeterPaintedOnABoxOfTheSameSize) {
  const MeterCase& c = GetParam();
  tarnwick::MeterWidget widget;
  Sized(widget, c.width, c.height);
  widget.setSegmented(c.segmented);
  widget.setShowPercent(c.showPercent);
  widget.setFillColour(QColor(0, 0, 255));
  widget.setColourByLoad(c.byLoad);
  widget.setPercent(c.percent);

  ReferenceBox reference(c.width, c.height);
  auto label = reference.form->Add<platform::Label>("lblMeter", -1, reference.box.get());
  // At 15 twips to the pixel the label lies one pixel inside the box on each side: a box of 160 x
  // 21 gives it 158 x 19 at (1, 1).
  label->SetBoundsTwips(15, 15, (c.width - 2) * 15.0, (c.height - 2) * 15.0);
  effects3d::C3D c3d;
  c3d.Container(reference.box);
  // The class asks for a solid bar where the widget asks for a segmented one, so the flag is
  // turned round.
  c3d.SolidMeter(!c.segmented);
  c3d.ShowPercent(c.showPercent);
  // The widget is told no text colour or font above, so black, bold and size 10 are what it must
  // use by itself.
  c3d.ForeColor(0);
  c3d.FontBold(true);
  c3d.FontSize(10);
  // Works out the widget's own colouring a second time: red from 90, yellow above 70, green up to
  // and including 70, so 95 is red, 80 yellow and 0 green.
  const platform::Colour byLoad = c.percent >= 90 ? Rgb(255, 0, 0) : c.percent > 70 ? Rgb(255, 255, 0) : Rgb(0, 255, 0);
  c3d.FillColor(c.byLoad ? byLoad : Rgb(0, 0, 255));
  c3d.PercentMeter(label, static_cast<std::int16_t>(c.percent));
  EXPECT_TRUE(SamePixels(Grabbed(widget), reference.Image()));
}

INSTANTIATE_TEST_SUITE_P(Settings, MeterRendering,
                         ::testing::Values(MeterCase{"Segmented", 45, true, true, false, 160, 21},
                                           MeterCase{"SolidFull", 100, false, true, false, 200, 30},
                                           MeterCase{"ByLoadRedWithoutFigure", 95, true, false, true, 120, 19},
                                           MeterCase{"ByLoadYellow", 80, true, true, true, 160, 21},
                                           MeterCase{"Empty", 0, false, true, true, 90, 15}),
                         [](const auto& row) { return std::string(row.param.name); });

// Lowering the figure clears what the higher one drew.
TEST_F(WidgetTest, MeterGoingDownShowsOnlyTheLowerBar) {
  tarnwick::MeterWidget lowered, direct;
  Sized(lowered, 160, 21);
  Sized(direct, 160, 21);
  lowered.setPercent(90);
  lowered.setPercent(30);
  // This widget never held 90, so its picture cannot contain anything left over from a longer bar.
  direct.setPercent(30);
  EXPECT_TRUE(SamePixels(Grabbed(lowered), Grabbed(direct)));
}

// On a screen of twice the density each pixel of the model covers a 2 x 2
// block of device pixels, with nothing blended between them.
TEST_F(WidgetTest, AtDoubleDensityEveryPixelIsAWholeBlock) {
  // The clock is never advanced, so the sign cannot move on between its two renderings.
  platform::ManualScheduler scheduler;
  platform::ServiceScope<platform::Scheduler> useScheduler(&scheduler);
  tarnwick::LcdWidget lcd;
  lcd.setCaption("12:34");
  tarnwick::SignWidget sign;
  sign.setEffect(1);
  sign.setCaption("Dots");
  tarnwick::MeterWidget meter;
  meter.setPercent(57);
  for (QWidget* widget : std::initializer_list<QWidget*>{&lcd, &sign, &meter}) {
    SCOPED_TRACE(widget->metaObject()->className());
    Sized(*widget, 120, 30);
    const QImage single = Grabbed(*widget);
    QImage dense(2 * widget->width(), 2 * widget->height(), QImage::Format_RGB32);
    // With a ratio of 2 the painter still works in widget pixels, so a widget of 120 x 30 fills
    // the image of 240 x 60.
    dense.setDevicePixelRatio(2);
    widget->render(&dense);
    // The fast transformation repeats pixels instead of blending them, which gives the exact 2 x 2
    // blocks the widget has to paint.
    QImage expected = single.scaled(dense.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    dense.setDevicePixelRatio(1);
    EXPECT_TRUE(SamePixels(dense, expected));
  }
}

}  // namespace
}  // namespace widgetstest
