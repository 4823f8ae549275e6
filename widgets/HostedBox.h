#pragma once
// The model behind a widget: a borderless form whose client area is one
// picture box, shown through a view that asks the widget to repaint whenever
// the model draws. The widget paints the composed form, one model pixel to a
// logical pixel (whole device pixels on a high-density screen).
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/raster/Image.h"

namespace tarnwick {

class HostedBox {
 public:
  HostedBox(QWidget& widget, const std::string& formName, const std::string& boxName);
  ~HostedBox();
  HostedBox(const HostedBox&) = delete;
  HostedBox& operator=(const HostedBox&) = delete;

  platform::Form& Form() { return *form_; }
  const std::shared_ptr<platform::PictureBox>& Box() const { return box_; }
  // The control that holds what the widget shows, for assistive
  // technologies: the box, unless the widget names another.
  platform::VisualControl& Shown() const { return shown_ ? *shown_ : *box_; }
  void Shows(platform::VisualControl& control) { shown_ = &control; }
  // The model behind a widget, or nullptr for a widget that has none.
  static HostedBox* Of(const QWidget& widget);

  // The box's outer size in pixels; the form's client area follows it.
  void Resize(int width, int height);
  QSize BoxSize() const;
  // 0 none, 1 flat single line, 2 sunken three-dimensional edge.
  void Border(int border);
  int Border() const;

  // Paints the composed model at the widget's origin; what lies past it gets `fill`.
  void Paint(QWidget& widget, const QRegion& region, const QColor& fill);

 private:
  std::shared_ptr<platform::Form> form_;
  std::shared_ptr<platform::PictureBox> box_;
  platform::VisualControl* shown_ = nullptr;
  const QWidget* widget_;
  platform::Image composed_;
  QImage converted_;
};

}  // namespace tarnwick
