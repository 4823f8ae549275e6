#pragma once
// A shown form's top-level window: it paints the composed client area at
// 1:1 pixels, keeps the form's fixed size, caption and icon, turns mouse
// clicks into the buttons' Click events and keys into the form's keyboard
// (Tab, Space, Return, Escape, the buttons' letters), and offers the form's
// controls to assistive technologies (FormAccessible). On a screen with a fractional device
// pixel ratio (1.5) each pixel of the form is drawn as a square of the
// nearest whole number of device pixels (2 x 2), never blended into uneven
// blocks; the window's size follows.
//
// On X11 the window writes its pixels into the X window itself (XcbPresenter)
// and the toolkit keeps no buffer of it; elsewhere it paints through a
// backing store of its own.
#include <QImage>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWindow>

#include <memory>
#include <vector>

#include "platform/qt/AccessibleFormHost.h"
#include "platform/raster/Image.h"

class QBackingStore;
class QPainter;
class QScreen;

namespace platform {

class CommandButton;
class Form;
class FormAccessible;
class XcbPresenter;

class FormWindow : public QWindow, public AccessibleFormHost {
 public:
  explicit FormWindow(Form& form);
  ~FormWindow() override;

  void ApplyGeometry();
  void ApplyOnTop(bool onTop);
  // Repaints a rectangle given in the form's pixels.
  void UpdateFormRect(int x, int y, int width, int height);
  // Repaints the whole window.
  void UpdateAll();
  // The window's pixels as it last painted them through the toolkit, in
  // device pixels; null on the direct path and before the first paint.
  QImage StoredPixels() const;

  // While one lives (a timer's tick), windows changed on its event loop's
  // level send their changes when it ends instead of posting themselves an
  // event to send them: the tick then wakes the loop once rather than twice.
  // Changes made inside a nested loop (a modal box) are posted as ever.
  class SendAtEnd {
   public:
    SendAtEnd();
    ~SendAtEnd();
    SendAtEnd(const SendAtEnd&) = delete;
    SendAtEnd& operator=(const SendAtEnd&) = delete;

   private:
    friend class FormWindow;
    SendAtEnd* outer_;
    int loopLevel_;
    std::vector<QPointer<FormWindow>> windows_;
  };

  Form& GetForm() const { return form_; }
  Form* HostedForm() const override { return formGone_ ? nullptr : &form_; }
  QObject* HostObject() override { return this; }
  QWindow* HostWindow() const override { return const_cast<FormWindow*>(this); }
  QRect ScreenRect(int x, int y, int width, int height) const override;
  QAccessible::State HostState() const override;
  // The form unloads: the window only waits to be deleted, and tells
  // assistive technologies nothing more of it. The form may be gone before
  // the window is (a message box's goes as soon as it is answered): what the
  // desktop still sends it (a move, a close, a click) reaches no form.
  void FormGone();
  // A window whose form has gone is never shown again: a show queued while
  // the form lived (the first map) may come after it. The toolkit's own are
  // not virtual: these hide them for callers that hold a FormWindow.
  void setVisible(bool visible);
  void show();
  void SetAccessible(FormAccessible* accessible) override { accessible_ = accessible; }
  // The toolkit's own answer for a plain window is none.
  QAccessibleInterface* accessibleRoot() const override;

 protected:
  bool event(QEvent* event) override;
  void exposeEvent(QExposeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  Qt::WindowFlags FlagsFor() const;
  void TellShown(bool wasVisible);
  // Device pixels per form pixel: the device pixel ratio, or the whole number
  // nearest to it when it is fractional.
  static int WholeScale(double ratio);
  // Form pixels per logical pixel of this window.
  double FormPixelsPerPoint() const;
  // The window's device pixel ratio. The toolkit answers it through the
  // window, its platform window and its screen: it is asked once for each
  // screen and each change of that screen's geometry or dots per inch (and
  // at every exposure), not at every clock tick.
  double Ratio() const;
  void ForgetRatio() { ratio_ = 0; }
  // Follows the window's screen: the ratio is forgotten when it changes.
  void WatchScreen(QScreen* screen);
  // The region (in logical pixels) painted: straight into the X window, or
  // through the backing store.
  void Paint(const QRegion& region);
  void PaintStored(const QRegion& region);
  void PaintInto(QPainter& painter, const QRegion& region);
  void PaintAtWholeScale(QPainter& painter, const QRegion& region, double ratio);
  // Repaints a region in logical pixels once the current event has ended.
  void Update(const QRegion& region);
  QPoint FormPointAt(QPointF position) const;
  // The form's client area, in form pixels.
  QRect FormRect() const;
  // The region's form pixels straight into the X window.
  void PresentExposed(const QRegion& region);
  void PresentChanged();
  // The same, a failure to find memory for it reported and the window left as it was.
  void SendChanged();

  Form& form_;
  CommandButton* pressed_ = nullptr;
  bool applyingGeometry_ = false;
  // The frame position last asked for or reported, in pixels; moving a window
  // again to where it already is would shift it by its frame on some window
  // managers, before they have told Qt the frame's extents.
  QPoint placed_{-1000000, -1000000};
  QPoint asked_{-1000000, -1000000};
  bool painted_ = false;
  // The last small repaint's pixels, ours and the toolkit's, reused by the next.
  Image composed_;
  QImage converted_;
  // Painting through the toolkit: its buffer of the window, made at the
  // first paint that needs it, and the region asked for since the last.
  std::unique_ptr<QBackingStore> store_;
  QRegion dirty_;
  bool stored_ = false;  // the store holds the whole window's pixels
  bool followsScreen_ = false;
  mutable double ratio_ = 0;  // 0: to be asked
  QMetaObject::Connection screenGeometry_, screenPhysicalDpi_, screenLogicalDpi_;
  // Writing into the X window: chosen on X11, given up at the first paint
  // if the window's visual does not take our pixels.
  bool direct_ = false;
  std::unique_ptr<XcbPresenter> presenter_;
  // Form rectangles whose content may have changed, sent once the current
  // event has ended.
  std::vector<QRect> changed_;
  bool changePosted_ = false;
  bool sentAtEnd_ = false;  // held in a SendAtEnd's list
  FormAccessible* accessible_ = nullptr;
  bool formGone_ = false;
};

}  // namespace platform
