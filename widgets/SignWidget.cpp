/*
 * Runs a CElectronicDisplay inside a hosted picture box and turns its calls and notices into Qt
 * properties and signals. Setters go through Call, which turns an automation error into
 * errorOccurred and a false result, so a refused value emits no change signal. Most getters ask
 * the display itself, while the caption and the interval are kept here. When the box changes its
 * size or border, Attach hands it to the display again and starts the caption over.
 */
#include "widgets/SignWidget.h"

#include <QPaintEvent>
#include <QResizeEvent>
#include <algorithm>
#include <span>

#include "automation/AutomationError.h"
#include "automation/Variant.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "platform/forms/Form.h"
#include "widgets/Colours.h"
#include "widgets/HostedBox.h"

namespace tarnwick {

namespace {

constexpr int kDefaultWidth = 345;  // 115 dot columns
// The height the display gives its box: 28 pixels inside, and the border.
int HeightFor(SignWidget::Border border) {
  // The border takes one pixel at top and bottom when flat and two when sunken, so 28 becomes 30
  // or 32.
  return border == SignWidget::Border::None ? 28 : border == SignWidget::Border::Flat ? 30 : 32;
}

// The sign's character set is plain ASCII.
std::string SignText(const QString& text) {
  // Form D splits an accented letter into base and mark, and the mark is dropped: "é" becomes "e".
  // A character with no ASCII base, such as "€", becomes a blank, and one stored as a surrogate
  // pair becomes two.
  std::string plain;
  for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    plain += c.unicode() < 128 ? static_cast<char>(c.unicode()) : ' ';
  }
  return plain;
}

// Limits a value to the display's 16-bit range instead of letting it wrap: 40000 becomes 32767,
// not -25536.
std::int16_t Short(int value) {
  return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

}  // namespace

SignWidget::SignWidget(QWidget* parent)
    : QWidget(parent), host_(std::make_unique<HostedBox>(*this, "frmSignWidget", "picSign")),
      display_(msgdisplay::CElectronicDisplay::Create()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Registered before the display gets its container, so the form can already take the completion
  // notice when the first caption runs.
  host_->Form().RegisterRoutine("DorvelElectronicDisplay_Finished", [this](std::span<automation::Variant>) {
    emit finished();
    return automation::Variant();
  });
  host_->Resize(kDefaultWidth, HeightFor(Border::None));
  interval_ = display_->Interval();
  Call([&] {
    display_->Interval(static_cast<std::int16_t>(interval_));
    display_->NotifyDelay(0);
    display_->NotifyWhenFinished(true);
    display_->Container(host_->Box());
  });
}

// display_ is a shared pointer, so dropping this reference need not destroy the display; Shutdown
// ends its work while the widget and its box still exist.
SignWidget::~SignWidget() { display_->Shutdown(); }

// Catches AutomationError and nothing else; other exceptions pass through. An action of several
// steps stops at the first refusal, and the steps before it stay done.
bool SignWidget::Call(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const automation::AutomationError& error) {
    emit errorOccurred(error.Number(), QString::fromStdString(error.Description()));
    return false;
  }
}

QString SignWidget::caption() const { return caption_; }
int SignWidget::effect() const { return display_->Effect(); }
int SignWidget::interval() const { return interval_; }
int SignWidget::scrollAmount() const { return display_->ScrollAmount(); }
int SignWidget::flashCount() const { return display_->FlashCount(); }
int SignWidget::notifyDelay() const { return display_->NotifyDelay(); }
bool SignWidget::grid() const { return display_->ShowGrid(); }
QColor SignWidget::foreground() const { return ToQColor(display_->ForeColor()); }
QColor SignWidget::background() const { return ToQColor(display_->BackColor()); }
// The cast relies on the enum values matching the box's own border numbers, 0 to 2.
SignWidget::Border SignWidget::border() const { return static_cast<Border>(host_->Border()); }

QSize SignWidget::sizeHint() const { return QSize(kDefaultWidth, HeightFor(border())); }
// Six pixels are two dot columns, at the three pixels a column that kDefaultWidth works out to.
QSize SignWidget::minimumSizeHint() const { return QSize(6, HeightFor(border())); }

void SignWidget::setCaption(const QString& text) {
  // The display is called before the comparison, so setting the same text shows it again but emits
  // no captionChanged. caption_ keeps the text as given: "café" shows as "cafe" but reads back as
  // "café".
  if (!Call([&] { display_->Caption(SignText(text)); })) return;
  if (text == caption_) return;
  caption_ = text;
  emit captionChanged(text);
}

void SignWidget::setEffect(int effect) {
  if (effect == this->effect()) return;
  // The signal carries the value read back from the display, not the argument, which Short may
  // have limited.
  if (Call([&] { display_->Effect(Short(effect)); })) emit effectChanged(this->effect());
}

void SignWidget::setInterval(int milliseconds) {
  if (milliseconds == interval_) return;
  if (!Call([&] { display_->Interval(Short(milliseconds)); })) return;
  interval_ = Short(milliseconds);
  emit intervalChanged(interval_);
}

void SignWidget::setScrollAmount(int amount) {
  if (amount == scrollAmount()) return;
  if (Call([&] { display_->ScrollAmount(Short(amount)); })) emit scrollAmountChanged(scrollAmount());
}

void SignWidget::setFlashCount(int count) {
  if (count == flashCount()) return;
  if (Call([&] { display_->FlashCount(Short(count)); })) emit flashCountChanged(flashCount());
}

void SignWidget::setNotifyDelay(int seconds) {
  if (seconds == notifyDelay()) return;
  if (Call([&] { display_->NotifyDelay(Short(seconds)); })) emit notifyDelayChanged(notifyDelay());
}

void SignWidget::setGrid(bool on) {
  if (on == grid()) return;
  if (Call([&] { display_->ShowGrid(on); })) emit gridChanged(on);
}

void SignWidget::setForeground(const QColor& colour) {
  if (colour.rgb() == foreground().rgb()) return;
  if (Call([&] { display_->ForeColor(FromQColor(colour)); })) emit foregroundChanged(foreground());
}

void SignWidget::setBackground(const QColor& colour) {
  if (colour.rgb() == background().rgb()) return;
  if (Call([&] { display_->BackColor(FromQColor(colour)); })) emit backgroundChanged(background());
}

// The new border changes the inside of the box, so the display is attached again. It also changes
// the height in sizeHint, and updateGeometry makes a surrounding layout ask for it.
void SignWidget::setBorder(Border border) {
  if (border == this->border()) return;
  host_->Border(static_cast<int>(border));
  Attach();
  updateGeometry();
  emit borderChanged(border);
}

void SignWidget::start() { Call([&] { display_->Caption(SignText(caption_)); }); }

void SignWidget::pause(int seconds) {
  Call([&] {
    // Zero calls Pause without an argument, which holds until restart(); another value is passed
    // on as a duration.
    if (seconds == 0) {
      display_->Pause();
    } else {
      display_->Pause(automation::Variant(Short(seconds)));
    }
  });
}

void SignWidget::restart() { Call([&] { display_->Restart(); }); }

void SignWidget::paintEvent(QPaintEvent* event) { host_->Paint(*this, event->region(), background()); }

void SignWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A hidden widget hears of its size only when shown: a size it already
  // has does not start the caption over.
  if (size() == attachedFor_) return;
  attachedFor_ = size();
  host_->Resize(width(), height());
  Attach();
}

// The display takes the box's new inside as its container again, and a
// caption it was showing starts over in it.
void SignWidget::Attach() {
  // Both steps share one Call, so no caption is sent if the container is refused. An empty caption
  // is not sent at all.
  Call([&] {
    display_->Container(host_->Box());
    if (!caption_.isEmpty()) display_->Caption(SignText(caption_));
  });
  update();
}

}  // namespace tarnwick
