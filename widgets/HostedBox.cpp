/*
 * Backs a widget with a platform form holding one picture box. Model drawing reaches the screen in
 * two steps: an invalidation from the form's view only schedules a Qt update, and the widget's
 * paint event then calls Paint, which composes the form, converts it to a QImage and copies out
 * the exposed parts. A process-wide map from widget to host lets Of find the model from a bare
 * QWidget; the constructor enters the widget and the destructor takes it out.
 */
#include "widgets/HostedBox.h"

#include <QPainter>
#include <algorithm>
#include <unordered_map>

#include "platform/forms/Compose.h"
#include "platform/forms/Services.h"
#include "platform/forms/Units.h"
#include "platform/qt/ImageConversion.h"
#include "platform/qt/RasterServices.h"
#include "widgets/WidgetAccessible.h"
#include "widgets/WidgetScheduler.h"

namespace tarnwick {

namespace {

// The form's window is the widget: what the model draws asks it to repaint.
class WidgetView : public platform::FormView {
 public:
  explicit WidgetView(QWidget& widget) : widget_(&widget) {}
  void Invalidate() override {
    if (widget_) widget_->update();
  }
  void InvalidateRect(int x, int y, int width, int height) override {
    if (widget_) widget_->update(x, y, width, height);
  }
  void GeometryChanged() override {}
  void SetOnTop(bool) override {}
  void Raise() override {}

 private:
  // Turns null when the widget is destroyed, so a view that outlives it drops the request.
  QPointer<QWidget> widget_;
};

class WidgetViews : public platform::ViewFactory {
 public:
  explicit WidgetViews(QWidget& widget) : widget_(widget) {}
  std::unique_ptr<platform::FormView> CreateView(platform::Form&) override {
    return std::make_unique<WidgetView>(widget_);
  }

 private:
  QWidget& widget_;
};

}  // namespace

namespace {
std::unordered_map<const QWidget*, HostedBox*>& Hosts() {
  static std::unordered_map<const QWidget*, HostedBox*> hosts;
  return hosts;
}
}  // namespace

HostedBox* HostedBox::Of(const QWidget& widget) {
  // find, not operator[], so asking about an unhosted widget adds no entry.
  const auto found = Hosts().find(&widget);
  return found == Hosts().end() ? nullptr : found->second;
}

HostedBox::HostedBox(QWidget& widget, const std::string& formName, const std::string& boxName)
    : form_(std::make_shared<platform::Form>(formName)), widget_(&widget) {
  Hosts()[&widget] = this;
  WidgetAccessible::InstallFactory();
  // Text and pictures go through Qt, and timers tick in the host's loop.
  static const bool rasterServices = (platform::InstallRasterServices(), true);
  (void)rasterServices;
  WidgetScheduler::EnsureInstalled();
  form_->BorderStyle(platform::FormBorder::kNone);
  box_ = form_->Add<platform::PictureBox>(boxName);
  box_->BorderStyle(0);
  box_->Appearance(0);
  // Shown through the widget only, whatever views the host has installed.
  WidgetViews views(widget);
  // Show has to run inside this scope; views is a local, declared first so that it outlives the
  // scope pointing to it.
  platform::ServiceScope<platform::ViewFactory> useViews(&views);
  form_->Show();
}

HostedBox::~HostedBox() {
  Hosts().erase(widget_);
  form_->Unload();
}

void HostedBox::Resize(int width, int height) {
  // A zero or negative size becomes one pixel, so the image Paint builds is not empty.
  width = std::max(width, 1);
  height = std::max(height, 1);
  const double w = width * platform::kTwipsPerPixel, h = height * platform::kTwipsPerPixel;
  form_->SetClientSizeTwips(w, h);
  box_->SetBoundsTwips(0, 0, w, h);
}

QSize HostedBox::BoxSize() const {
  return QSize(static_cast<int>(box_->WidthTwips() / platform::kTwipsPerPixel),
               static_cast<int>(box_->HeightTwips() / platform::kTwipsPerPixel));
}

// Any value but 0 and 2 counts as flat: 5 sets style 1 and appearance 0, which Border() reads as
// 1.
void HostedBox::Border(int border) {
  box_->BorderStyle(border == 0 ? 0 : 1);
  box_->Appearance(border == 2 ? 1 : 0);
}

int HostedBox::Border() const {
  if (box_->BorderStyle() == 0) return 0;
  return box_->Appearance() == 1 ? 2 : 1;
}

void HostedBox::Paint(QWidget& widget, const QRegion& region, const QColor& fill) {
  const QSize size = BoxSize();
  const QRect model(QPoint(0, 0), size);
  ComposeForm(*form_, 0, 0, size.width(), size.height(), composed_);
  if (converted_.size() != size) converted_ = QImage(size, QImage::Format_RGB32);
  platform::ToQImageAt(composed_, converted_, 0, 0);
  QPainter painter(&widget);
  // Without smoothing each model pixel covers whole device pixels on a
  // screen of a whole-number ratio.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // In a widget 120 wide over a box of 100, a full-width strip copies x 0 to 99 and fills 100 to
  // 119.
  for (const QRect& part : region) {
    const QRect inside = part.intersected(model);
    if (!inside.isEmpty()) painter.drawImage(inside, converted_, inside);
    for (const QRect& past : QRegion(part).subtracted(QRegion(model))) painter.fillRect(past, fill);
  }
}

}  // namespace tarnwick
