#pragma once
// A shown form's top-level window: it paints the composed client area at
// 1:1 pixels, keeps the form's fixed size, caption and icon, and turns mouse
// clicks into the buttons' Click events. On a screen with a fractional device
// pixel ratio (1.5) each pixel of the form is drawn as a square of the
// nearest whole number of device pixels (2 x 2), never blended into uneven
// blocks; the window's size follows.
#include <QImage>
#include <QPoint>
#include <QWidget>

#include "platform/raster/Image.h"

namespace platform {

class CommandButton;
class Form;

class FormWindow : public QWidget {
 public:
  explicit FormWindow(Form& form);

  void ApplyGeometry();
  void ApplyOnTop(bool onTop);
  // Repaints a rectangle given in the form's pixels.
  void UpdateFormRect(int x, int y, int width, int height);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  Qt::WindowFlags FlagsFor() const;
  // Device pixels per form pixel: the device pixel ratio, or the whole number
  // nearest to it when it is fractional.
  static int WholeScale(double ratio);
  // Form pixels per logical pixel of this window.
  double FormPixelsPerPoint() const;
  void PaintAtWholeScale(QPainter& painter, const QRegion& region, double ratio);
  QPoint FormPointAt(QPointF position) const;

  Form& form_;
  CommandButton* pressed_ = nullptr;
  bool applyingGeometry_ = false;
  // The frame position last asked for or reported, in pixels; moving a window
  // again to where it already is would shift it by its frame on some window
  // managers, before they have told Qt the frame's extents.
  QPoint placed_{-1000000, -1000000};
  // The last small repaint's pixels, ours and the toolkit's, reused by the next.
  Image composed_;
  QImage converted_;
  bool followsScreen_ = false;
};

}  // namespace platform
