#include "platform/qt/FormWindow.h"

#include <QAccessible>
#include <QBackingStore>
#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QThread>
#include <QTransform>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <utility>

#include "automation/AutomationError.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Compose.h"
#include "platform/forms/Form.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Services.h"
#include "platform/qt/FormAccessible.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/ImageConversion.h"
#include "platform/qt/WholeScaleIconEngine.h"
#include "platform/qt/XcbPresenter.h"

namespace platform {

namespace {

// Posted to itself by a window with changed rectangles to send.
const QEvent::Type kPresentChanged = static_cast<QEvent::Type>(QEvent::registerEventType());
// Posted to itself by a window with a region to repaint, once for all the
// region asked for until it comes, after the events already waiting.
const QEvent::Type kRepaint = static_cast<QEvent::Type>(QEvent::registerEventType());

// Rows of the form's image that no drawing reached over this many showings
// are packed: captions drawn once, not a meter redrawn every few seconds.
constexpr int kShowingsBeforePacking = 6;

// A place no window is asked for.
constexpr QPoint kNowhere(-1000000, -1000000);

// The innermost SendAtEnd alive; the user interface has one thread.
FormWindow::SendAtEnd* currentSendAtEnd = nullptr;

}  // namespace

FormWindow::FormWindow(Form& form) : form_(form) {
  direct_ = QGuiApplication::platformName().startsWith(QLatin1String("xcb"));
  setSurfaceType(QSurface::RasterSurface);
  setFlags(FlagsFor());
  if (form.Modal()) setModality(Qt::ApplicationModal);
  if (!WindowsCanBePlaced()) form.ViewPlaceUnknown();
  ApplyGeometry();
  FormAccessible::InstallFactory();
}

// The toolkit deletes the accessible object only once the window is down to
// a plain QObject: it is let go here, while this is still a FormWindow. A
// window still shown is hidden first, so that its hiding is told.
FormWindow::~FormWindow() {
  if (isVisible()) hide();
  if (accessible_) accessible_->WindowGone();
}

void FormWindow::setVisible(bool visible) {
  if (visible && formGone_) return;
  const bool wasVisible = isVisible();
  QWindow::setVisible(visible);
  if (visible) TellShown(wasVisible);
}

void FormWindow::show() {
  if (formGone_) return;
  const bool wasVisible = isVisible();
  QWindow::show();
  TellShown(wasVisible);
}

// Assistive technologies are told once the window is up, as of any top-level window.
void FormWindow::TellShown(bool wasVisible) {
  if (wasVisible || !isVisible()) return;
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

void FormWindow::hideEvent(QHideEvent* event) {
  QWindow::hideEvent(event);
  QAccessibleEvent hidden(this, QAccessible::ObjectHide);
  QAccessible::updateAccessibility(&hidden);
}

QAccessibleInterface* FormWindow::accessibleRoot() const {
  return QAccessible::queryAccessibleInterface(const_cast<FormWindow*>(this));
}

void FormWindow::FormGone() {
  formGone_ = true;
  if (accessible_) accessible_->FormGone();
}

QRect FormWindow::ScreenRect(int x, int y, int width, int height) const {
  const double perPoint = FormPixelsPerPoint();
  const QPoint topLeft(static_cast<int>(std::floor(x / perPoint)), static_cast<int>(std::floor(y / perPoint)));
  const QPoint beyond(static_cast<int>(std::ceil((x + width) / perPoint)),
                      static_cast<int>(std::ceil((y + height) / perPoint)));
  return {mapToGlobal(topLeft), QSize(beyond.x() - topLeft.x(), beyond.y() - topLeft.y())};
}

// As the toolkit tells of a top-level window of its own: the window itself
// never takes the keyboard's focus (its buttons have it) and is never
// disabled.
QAccessible::State FormWindow::HostState() const {
  QAccessible::State state;
  state.invisible = !isVisible();
  state.movable = (flags() & Qt::WindowSystemMenuHint) != 0;
  state.sizeable = minimumSize() != maximumSize();
  state.active = isActive();
  return state;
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
  // A message box is a dialog, kept over the program's windows rather than
  // a window of the task bar.
  if (form_.Alert()) flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
  if (form_.TopMost()) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

void FormWindow::ApplyGeometry() {
  applyingGeometry_ = true;
  setTitle(QString::fromStdString(form_.Caption()));
  if (auto icon = form_.Icon()) setIcon(QIcon(new WholeScaleIconEngine(ToQImage(icon->GetImage()))));
  const double points = 1 / FormPixelsPerPoint();
  const QSize fixed(static_cast<int>(std::ceil(form_.ClientPixelWidth() * points)),
                    static_cast<int>(std::ceil(form_.ClientPixelHeight() * points)));
  setMinimumSize(fixed);
  setMaximumSize(fixed);
  if (size() != fixed) {
    resize(fixed);
    // Until the window is made, the place asked for is its frame's; a resize
    // alone would make it the client area's, and the desktop would be asked
    // to keep the client area there rather than place the frame.
    if (handle() == nullptr && asked_ != kNowhere) setFramePosition(framePosition());
  }
  // A window the desktop placed itself is not asked again at every resize.
  const QPoint target(PixelsFromTwips(form_.Left()), PixelsFromTwips(form_.Top()));
  if (target != placed_ && target != asked_) {
    placed_ = target;
    asked_ = target;
    setFramePosition(target);
  }
  applyingGeometry_ = false;
  if (presenter_) presenter_->Forget();
  UpdateAll();
}

// The window's flags change its stacking state in place: the X window (its
// id for the window manager and for scripts) stays the same.
void FormWindow::ApplyOnTop(bool onTop) {
  setFlag(Qt::WindowStaysOnTopHint, onTop);
  if (onTop) raise();
}

// The first exposure (and one after the window was hidden or covered
// whole) repaints all of it; the toolkit tells later exposures of a window
// already shown as paint events of their region.
void FormWindow::exposeEvent(QExposeEvent*) {
  if (!isExposed()) return;
  Paint(QRect(QPoint(0, 0), size()));
}

// Only the exposed parts are composed and converted, each rectangle of the
// region apart: a clock tick repaints its read-out, a memory refresh its
// read-outs and meters, not the window. The buffers of small rectangles are
// kept for the next repaint; those of larger ones are let go, so that no
// memory stays idle after the first whole-window paint.
void FormWindow::Paint(const QRegion& region) {
  if (formGone_) return;
  painted_ = true;
  // Nothing may leave through the toolkit's event loop: a repaint that runs
  // out of memory leaves the window as it was, and the next one tries again.
  try {
    if (direct_) {
      PresentExposed(region);
    } else {
      PaintStored(region);
    }
  } catch (const std::bad_alloc&) {
    composed_ = Image();
    converted_ = QImage();
    stored_ = false;
    std::fprintf(stderr, "%s: out of memory repainting a window\n", qPrintable(QCoreApplication::applicationName()));
  }
}

// The store keeps the window's pixels: an exposure only shows them again,
// and only a change (or a new size) composes the form anew.
void FormWindow::PaintStored(const QRegion& region) {
  if (!store_) store_ = std::make_unique<QBackingStore>(this);
  const QRect whole(QPoint(0, 0), size());
  if (store_->size() != whole.size()) {
    store_->resize(whole.size());
    stored_ = false;
  }
  const QRegion painted = stored_ ? region.intersected(whole) : QRegion(whole);
  if (painted.isEmpty()) return;
  store_->beginPaint(painted);
  {
    QPainter painter(store_->paintDevice());
    PaintInto(painter, painted);
  }
  store_->endPaint();
  stored_ = true;
  store_->flush(painted);
}

QImage FormWindow::StoredPixels() const {
  if (!store_ || !stored_) return {};
  QPaintDevice* device = store_->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return {};
  return static_cast<const QImage*>(device)->copy();
}

void FormWindow::Update(const QRegion& region) {
  if (region.isEmpty()) return;
  const bool posted = !dirty_.isEmpty();
  dirty_ += region;
  if (!posted) QCoreApplication::postEvent(this, new QEvent(kRepaint), Qt::LowEventPriority);
}

void FormWindow::UpdateAll() { Update(QRect(QPoint(0, 0), size())); }

void FormWindow::PaintInto(QPainter& painter, const QRegion& region) {
  const double ratio = painter.device()->devicePixelRatio();
  if (ratio != WholeScale(ratio)) {
    PaintAtWholeScale(painter, region, ratio);
    return;
  }
  const QRect whole(QPoint(0, 0), size());
  for (const QRect& part : region) {
    const QRect exposed = part.intersected(whole);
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

int FormWindow::WholeScale(double ratio) { return std::max(1, static_cast<int>(std::lround(ratio))); }

double FormWindow::FormPixelsPerPoint() const {
  const double ratio = Ratio();
  return ratio / WholeScale(ratio);
}

// Before the window exists the toolkit answers for the primary screen, and no
// signal tells when the window takes another: nothing is kept until then.
double FormWindow::Ratio() const {
  if (ratio_ != 0) return ratio_;
  const double ratio = devicePixelRatio();
  if (followsScreen_) ratio_ = ratio;
  return ratio;
}

void FormWindow::WatchScreen(QScreen* screen) {
  ForgetRatio();
  disconnect(screenGeometry_);
  disconnect(screenPhysicalDpi_);
  disconnect(screenLogicalDpi_);
  if (!screen) return;
  screenGeometry_ = connect(screen, &QScreen::geometryChanged, this, [this] { ForgetRatio(); });
  screenPhysicalDpi_ = connect(screen, &QScreen::physicalDotsPerInchChanged, this, [this] { ForgetRatio(); });
  screenLogicalDpi_ = connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { ForgetRatio(); });
}

// In device pixels: each form pixel becomes a scale x scale square.
void FormWindow::PaintAtWholeScale(QPainter& painter, const QRegion& region, double ratio) {
  const int scale = WholeScale(ratio);
  const double perPoint = ratio / scale;
  const QRect form = FormRect();
  painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
  // The window's size rounds up to whole points: the device pixels past the
  // squares get the form's background.
  const Colour back = ResolveColour(form_.BackColor());
  const QColor backColour(RedOf(back), GreenOf(back), BlueOf(back));
  const QSize device(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
  painter.fillRect(QRect(form.width() * scale, 0, device.width(), device.height()), backColour);
  painter.fillRect(QRect(0, form.height() * scale, device.width(), device.height()), backColour);
  for (const QRect& part : region) {
    const int left = static_cast<int>(std::floor(part.left() * perPoint));
    const int top = static_cast<int>(std::floor(part.top() * perPoint));
    const int right = static_cast<int>(std::ceil((part.right() + 1) * perPoint));
    const int bottom = static_cast<int>(std::ceil((part.bottom() + 1) * perPoint));
    const QRect exposed = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(form);
    if (exposed.isEmpty()) continue;
    Image composed;
    ComposeForm(form_, exposed.x(), exposed.y(), exposed.width(), exposed.height(), composed);
    QImage squares(exposed.width() * scale, exposed.height() * scale, QImage::Format_RGB32);
    for (int y = 0; y < squares.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(squares.scanLine(y));
      for (int x = 0; x < squares.width(); ++x) {
        const Colour colour = composed.Pixel(x / scale, y / scale);
        row[x] = qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour));
      }
    }
    painter.drawImage(exposed.topLeft() * scale, squares);
  }
}

QRect FormWindow::FormRect() const { return QRect(0, 0, form_.ClientPixelWidth(), form_.ClientPixelHeight()); }

void FormWindow::PresentExposed(const QRegion& region) {
  if (!presenter_) presenter_ = XcbPresenter::ForWindow(winId());
  if (!presenter_) {
    // A visual of another pixel layout: the toolkit converts for it.
    direct_ = false;
    PaintStored(QRect(QPoint(0, 0), size()));
    return;
  }
  ForgetRatio();
  const double ratio = Ratio();
  const int scale = WholeScale(ratio);
  const double perPoint = ratio / scale;
  const QRect form = FormRect();
  for (const QRect& part : region) {
    const int left = static_cast<int>(std::floor(part.left() * perPoint));
    const int top = static_cast<int>(std::floor(part.top() * perPoint));
    const int right = static_cast<int>(std::ceil((part.right() + 1) * perPoint));
    const int bottom = static_cast<int>(std::ceil((part.bottom() + 1) * perPoint));
    presenter_->Present(form_, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(form), scale,
                        FormBands::Content::Exposed);
  }
  // The window's size rounds up to whole points: the device pixels past the
  // squares get the form's background.
  const QSize device(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
  if (device.width() > form.width() * scale || device.height() > form.height() * scale) {
    const Colour back = ResolveColour(form_.BackColor());
    presenter_->Fill(QRect(form.width() * scale, 0, device.width(), device.height()), back);
    presenter_->Fill(QRect(0, form.height() * scale, device.width(), device.height()), back);
  }
  presenter_->Flush();
}

bool FormWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint:
      // An exposure of a window already shown: the store shows again what it
      // holds, if it holds the window at its size.
      if (!isExposed()) return true;
      if (!direct_ && stored_ && store_->size() == size()) {
        store_->flush(static_cast<QPaintEvent*>(event)->region());
      } else {
        Paint(static_cast<QPaintEvent*>(event)->region());
      }
      return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      if (!formGone_) form_.Active(event->type() == QEvent::WindowActivate);
      return QWindow::event(event);
    default: break;
  }
  if (event->type() == kRepaint) {
    QRegion region;
    region.swap(dirty_);
    // A window not shown yet, or hidden, is repainted whole when it is exposed.
    if (isExposed()) Paint(region);
    return true;
  }
  if (event->type() != kPresentChanged) return QWindow::event(event);
  changePosted_ = false;
  SendChanged();
  return true;
}

void FormWindow::SendChanged() {
  try {
    PresentChanged();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: out of memory repainting a window\n", qPrintable(QCoreApplication::applicationName()));
  }
}

FormWindow::SendAtEnd::SendAtEnd() : outer_(currentSendAtEnd), loopLevel_(QThread::currentThread()->loopLevel()) {
  currentSendAtEnd = this;
}

FormWindow::SendAtEnd::~SendAtEnd() {
  currentSendAtEnd = outer_;
  for (const QPointer<FormWindow>& window : windows_) {
    if (!window || !std::exchange(window->sentAtEnd_, false)) continue;
    window->SendChanged();
  }
}

void FormWindow::PresentChanged() {
  std::vector<QRect> changed;
  changed.swap(changed_);
  if (!presenter_ || !isVisible() || formGone_) return;
  const int scale = WholeScale(Ratio());
  for (const QRect& part : changed) presenter_->Present(form_, part, scale, FormBands::Content::MayHaveChanged);
  presenter_->Flush();
  // What packing lets go lies among what stays: the heap's free pages go
  // back to the system.
  if (form_.PersistentImage().Pack(kShowingsBeforePacking)) malloc_trim(0);
}

void FormWindow::UpdateFormRect(int x, int y, int width, int height) {
  if (presenter_) {
    const QRect part = QRect(x, y, width, height).intersected(FormRect());
    if (part.isEmpty() || std::find(changed_.begin(), changed_.end(), part) != changed_.end()) return;
    changed_.push_back(part);
    if (changePosted_ || sentAtEnd_) return;
    if (currentSendAtEnd && currentSendAtEnd->loopLevel_ == QThread::currentThread()->loopLevel()) {
      sentAtEnd_ = true;
      currentSendAtEnd->windows_.emplace_back(this);
      return;
    }
    changePosted_ = true;
    QCoreApplication::postEvent(this, new QEvent(kPresentChanged));
    return;
  }
  const double perPoint = FormPixelsPerPoint();
  if (perPoint == 1) {
    Update(QRect(x, y, width, height));
    return;
  }
  const int left = static_cast<int>(std::floor(x / perPoint));
  const int top = static_cast<int>(std::floor(y / perPoint));
  Update(QRect(QPoint(left, top), QPoint(static_cast<int>(std::ceil((x + width) / perPoint)),
                                         static_cast<int>(std::ceil((y + height) / perPoint)))));
}

QPoint FormWindow::FormPointAt(QPointF position) const {
  const double perPoint = FormPixelsPerPoint();
  return {static_cast<int>(std::floor(position.x() * perPoint)), static_cast<int>(std::floor(position.y() * perPoint))};
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || formGone_) return;
  const QPoint at = FormPointAt(event->position());
  pressed_ = ButtonAt(form_, at.x(), at.y());
  if (!pressed_ || !pressed_->Enabled()) return;
  pressed_->Pressed(true);
  // A button clicked takes the focus, as the keyboard's keys give it.
  form_.FocusButton(pressed_);
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_ || formGone_) return;
  CommandButton* button = pressed_;
  pressed_ = nullptr;
  button->Pressed(false);
  const QPoint at = FormPointAt(event->position());
  if (ButtonAt(form_, at.x(), at.y()) != button) return;
  // An error raised by an event handler has no caller to reach.
  try {
    button->Click();  // may unload the form and destroy this window
  } catch (const automation::AutomationError& error) {
    Services::Errors().Report(error);
  }
}

// A key held down presses once; only Tab repeats, moving on. A window has no
// focus chain of the toolkit's: Tab and Shift+Tab come here as any key.
void FormWindow::keyPressEvent(QKeyEvent* event) {
  if (formGone_) return;
  const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
  const int key = event->key();
  const bool tab = key == Qt::Key_Tab && !(mods & ~Qt::ShiftModifier);
  const bool backtab = key == Qt::Key_Backtab || (tab && (mods & Qt::ShiftModifier));
  bool handled = false;
  try {
    if (backtab) {
      handled = PressKey(form_, Key::Backtab);
    } else if (tab) {
      handled = PressKey(form_, Key::Tab);
    } else if (event->isAutoRepeat()) {
      handled = true;
    } else if (mods == Qt::NoModifier && key == Qt::Key_Space) {
      handled = PressKey(form_, Key::Space);
    } else if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      handled = PressKey(form_, Key::Return);
    } else if (mods == Qt::NoModifier && key == Qt::Key_Escape) {
      handled = PressKey(form_, Key::Escape);
    } else if ((mods & ~(Qt::AltModifier | Qt::ShiftModifier)) == Qt::NoModifier &&
               ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))) {
      handled = PressKey(form_, Key::Character, static_cast<char>(key));  // may unload the form
    }
  } catch (const automation::AutomationError& error) {
    Services::Errors().Report(error);
    handled = true;
  }
  event->setAccepted(handled);
}

// A window the compositor places reports no position at all. Elsewhere the
// positions reported before the window is first drawn are where the desktop
// put it, which may not be the place asked for; the ones after are the
// user's moves.
void FormWindow::moveEvent(QMoveEvent*) {
  if (applyingGeometry_ || formGone_ || !WindowsCanBePlaced()) return;
  const QPoint frame = framePosition();
  placed_ = frame;
  const double left = frame.x() * kTwipsPerPixel, top = frame.y() * kTwipsPerPixel;
  if (painted_) {
    form_.ViewMoved(left, top);
  } else {
    form_.ViewPlaced(left, top);
  }
}

// A window moved to a screen of another device pixel ratio takes the size
// that ratio draws.
void FormWindow::showEvent(QShowEvent* event) {
  QWindow::showEvent(event);
  if (followsScreen_) return;
  followsScreen_ = true;
  // The place is asked again now that the window is made, before it is
  // mapped: a window manager answers such a request with where it puts the
  // window, and some (XWayland's) tell it no other way.
  if (WindowsCanBePlaced() && asked_ != kNowhere) setFramePosition(framePosition());
  // A Wayland window takes the icon (its title bar draws it) only once it is
  // made; an X window takes it as it is made.
  if (!QGuiApplication::platformName().startsWith(QLatin1String("xcb")) && form_.Icon()) setIcon(icon());
  WatchScreen(screen());
  connect(this, &QWindow::screenChanged, this, [this](QScreen* screen) {
    WatchScreen(screen);
    if (!formGone_) ApplyGeometry();
  });
}

// The form decides: the window goes only when the form unloads.
void FormWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (formGone_) return;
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
