#pragma once
// A shown form's top-level window: it paints the composed client area at
// 1:1 pixels, keeps the form's fixed size, caption and icon, and turns mouse
// clicks into the buttons' Click events.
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

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  Qt::WindowFlags FlagsFor() const;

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
};

}  // namespace platform
