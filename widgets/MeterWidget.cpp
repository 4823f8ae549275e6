/*
 * Keeps the meter's settings and redraws the meter into the hosted picture box whenever one
 * changes. Each setter ignores an unchanged value, stores the new one, calls repaintMeter and then
 * emits its signal, so a connected slot already finds the new drawing. Resizing also ends in
 * repaintMeter, while paintEvent only copies the finished picture to the screen.
 */
#include "widgets/MeterWidget.h"

#include <QPaintEvent>
#include <QResizeEvent>
#include <algorithm>

#include "effects3d/C3D.h"
#include "effects3d/MeterColour.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Units.h"
#include "widgets/Colours.h"
#include "widgets/HostedBox.h"

namespace tarnwick {

namespace {
constexpr int kDefaultWidth = 160;
constexpr int kDefaultHeight = 21;
constexpr std::int16_t kFigurePoints = 10;
}  // namespace

MeterWidget::MeterWidget(QWidget* parent)
    : QWidget(parent), host_(std::make_unique<HostedBox>(*this, "frmMeterWidget", "picMeter")),
      c3d_(std::make_unique<effects3d::C3D>()), fill_(ToQColor(effects3d::kMeterGreen)) {
  // Qt does not clear the background first, so paintEvent has to cover every exposed pixel;
  // host_->Paint fills what lies past the box.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The label only marks the meter's place: inside the outline the meter
  // draws one pixel outside it.
  placeholder_ = host_->Form().Add<platform::Label>("lblMeter", -1, host_->Box().get());
  c3d_->Container(host_->Box());
  host_->Shows(*placeholder_);
  c3d_->SolidMeter(false);
  c3d_->ShowPercent(true);
  c3d_->ForeColor(0);
  c3d_->FontBold(true);
  c3d_->FontSize(kFigurePoints);
  c3d_->FillColor(FromQColor(fill_));
  host_->Resize(kDefaultWidth, kDefaultHeight);
}

MeterWidget::~MeterWidget() = default;

QColor MeterWidget::fillColour() const { return ToQColor(c3d_->FillColor()); }
bool MeterWidget::segmented() const { return !c3d_->SolidMeter(); }
bool MeterWidget::showPercent() const { return c3d_->ShowPercent(); }

QSize MeterWidget::sizeHint() const { return QSize(kDefaultWidth, kDefaultHeight); }
QSize MeterWidget::minimumSizeHint() const { return QSize(4, 4); }

void MeterWidget::setPercent(int percent) {
  if (percent == percent_) return;
  // Held to the 16-bit range of the cast in repaintMeter, which therefore keeps the value: 40000
  // is stored and signalled as 32767.
  percent_ = std::clamp(percent, -32768, 32767);
  repaintMeter();
  emit percentChanged(percent_);
}

void MeterWidget::setFillColour(const QColor& colour) {
  // Alpha is not compared. The colour is kept even while colourByLoad_ overrides it, and returns
  // when that is switched off.
  if (colour.rgb() == fill_.rgb()) return;
  fill_ = colour;
  repaintMeter();
  emit fillColourChanged(colour);
}

void MeterWidget::setSegmented(bool on) {
  if (on == segmented()) return;
  c3d_->SolidMeter(!on);
  repaintMeter();
  emit segmentedChanged(on);
}

void MeterWidget::setShowPercent(bool on) {
  if (on == showPercent()) return;
  c3d_->ShowPercent(on);
  repaintMeter();
  emit showPercentChanged(on);
}

void MeterWidget::setColourByLoad(bool on) {
  if (on == colourByLoad_) return;
  colourByLoad_ = on;
  repaintMeter();
  emit colourByLoadChanged(on);
}

// Each painting starts from a clear box, so the meter shows only its
// present settings whatever was painted before.
void MeterWidget::repaintMeter() {
  const platform::Colour colour = colourByLoad_ ? effects3d::MeterColour(percent_) : FromQColor(fill_);
  if (c3d_->FillColor() != colour) c3d_->FillColor(colour);
  platform::PictureBox& box = *host_->Box();
  box.Cls();
  const QSize size = host_->BoxSize();
  // A box of 160 by 21 gives a label at (1, 1) of 158 by 19, leaving a one-pixel rim for the
  // outline; a box one pixel wide gives width 0, not -1.
  placeholder_->SetBoundsTwips(platform::kTwipsPerPixel, platform::kTwipsPerPixel,
                               std::max(size.width() - 2, 0) * platform::kTwipsPerPixel,
                               std::max(size.height() - 2, 0) * platform::kTwipsPerPixel);
  c3d_->PercentMeter(placeholder_, static_cast<std::int16_t>(percent_));
  update();
}

void MeterWidget::paintEvent(QPaintEvent* event) {
  host_->Paint(*this, event->region(), ToQColor(host_->Box()->BackColor()));
}

void MeterWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The box must have its new size first, since repaintMeter derives the label from it.
  host_->Resize(width(), height());
  repaintMeter();
}

}  // namespace tarnwick
