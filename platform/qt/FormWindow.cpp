#include "platform/qt/FormWindow.h"

#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWindow>

#include "automation/AutomationError.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Compose.h"
#include "platform/forms/Form.h"
#include "platform/forms/Services.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/ImageConversion.h"

namespace platform {

FormWindow::FormWindow(Form& form) : QWidget(nullptr), form_(form) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setWindowFlags(FlagsFor());
  ApplyGeometry();
}

Qt::WindowFlags FormWindow::FlagsFor() const {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
  const std::int16_t border = form_.BorderStyle();
  if (border == FormBorder::kNone) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::WindowTitleHint;
    if (form_.ControlBox()) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form_.ControlBox() && form_.MinButton()) flags |= Qt::WindowMinimizeButtonHint;
    if (form_.ControlBox() && form_.MaxButton()) flags |= Qt::WindowMaximizeButtonHint;
  }
  // A tool window stays out of the task bar.
  if (!form_.ShowInTaskbar() || border == FormBorder::kFixedToolWindow || border == FormBorder::kSizableToolWindow) {
    flags |= Qt::Tool;
  }
  if (form_.TopMost()) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

void FormWindow::ApplyGeometry() {
  applyingGeometry_ = true;
  setWindowTitle(QString::fromStdString(form_.Caption()));
  if (auto icon = form_.Icon()) setWindowIcon(QIcon(QPixmap::fromImage(ToQImage(icon->GetImage()))));
  setFixedSize(form_.ClientPixelWidth(), form_.ClientPixelHeight());
  const QPoint target(PixelsFromTwips(form_.Left()), PixelsFromTwips(form_.Top()));
  if (target != placed_) {
    placed_ = target;
    move(target);
  }
  applyingGeometry_ = false;
  update();
}

// Setting the widget's flags would destroy its window and make a new one (a
// new id for the window manager and for scripts); the window's own flags
// change its stacking state in place. The widget is told without acting.
void FormWindow::ApplyOnTop(bool onTop) {
  const Qt::WindowFlags flags = onTop ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint;
  overrideWindowFlags(flags);
  if (QWindow* window = windowHandle()) window->setFlags(flags);
  if (onTop) raise();
}

// Only the exposed parts are composed and converted, each rectangle of the
// region apart: a clock tick repaints its read-out, a memory refresh its
// read-outs and meters, not the window. The buffers of small rectangles are
// kept for the next repaint; those of larger ones are let go, so that no
// memory stays idle after the first whole-window paint.
void FormWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  for (const QRect& part : event->region()) {
    const QRect exposed = part.intersected(rect());
    if (exposed.isEmpty()) continue;
    ComposeForm(form_, exposed.x(), exposed.y(), exposed.width(), exposed.height(), composed_);
    if (converted_.width() < exposed.width() || converted_.height() < exposed.height()) {
      converted_ = QImage(exposed.size().expandedTo(converted_.size()), QImage::Format_RGB32);
    }
    ToQImageAt(composed_, converted_, 0, 0);
    painter.drawImage(exposed.topLeft(), converted_, QRect(QPoint(0, 0), exposed.size()));
    constexpr int kKeptPixels = 256 * 64;
    if (converted_.width() * converted_.height() > kKeptPixels) {
      composed_ = Image();
      converted_ = QImage();
    }
  }
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  pressed_ = ButtonAt(form_, at.x(), at.y());
  if (pressed_ && pressed_->Enabled()) pressed_->Pressed(true);
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  CommandButton* button = pressed_;
  pressed_ = nullptr;
  button->Pressed(false);
  const QPoint at = event->position().toPoint();
  if (ButtonAt(form_, at.x(), at.y()) != button) return;
  // An error raised by an event handler has no caller to reach.
  try {
    button->Click();  // may unload the form and destroy this window
  } catch (const automation::AutomationError& error) {
    Services::Errors().Report(error);
  }
}

void FormWindow::moveEvent(QMoveEvent*) {
  // A window the compositor places reports no real position: the form keeps
  // the place it was given, so a save writes that back unchanged.
  if (applyingGeometry_ || !WindowsCanBePlaced()) return;
  const QPoint frame = pos();
  placed_ = frame;
  form_.ViewMoved(frame.x() * kTwipsPerPixel, frame.y() * kTwipsPerPixel);
}

// The form decides: the window goes only when the form unloads.
void FormWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  try {
    if (form_.onCloseRequest) {
      form_.onCloseRequest();  // may unload the form and destroy this window
    } else if (form_.ControlBox()) {
      form_.Unload();
    }
  } catch (const automation::AutomationError& error) {
    Services::Errors().Report(error);
  }
}

}  // namespace platform
