#include "platform/qt/LayerAccessibleWindow.h"

#include "platform/forms/Form.h"
#include "platform/qt/FormAccessible.h"
#include "platform/qt/LayerFormView.h"

namespace platform {

LayerAccessibleWindow::LayerAccessibleWindow(Form& form, const LayerFormView& view) : form_(&form), view_(&view) {
  FormAccessible::InstallFactory();
}

// As for a form window: the accessible object is let go while this is still
// a host, before the toolkit deletes it with the plain QObject.
LayerAccessibleWindow::~LayerAccessibleWindow() {
  if (accessible_) accessible_->WindowGone();
}

QAccessibleInterface* LayerAccessibleWindow::accessibleRoot() const {
  return QAccessible::queryAccessibleInterface(const_cast<LayerAccessibleWindow*>(this));
}

void LayerAccessibleWindow::FormGone() {
  if (accessible_) accessible_->FormGone();
  form_ = nullptr;
  view_ = nullptr;
}

// A form pixel is a pixel of the compositor's layout, at the layer's place.
QRect LayerAccessibleWindow::ScreenRect(int x, int y, int width, int height) const {
  if (!view_) return {};
  return {view_->ScreenOrigin() + QPoint(x, y), QSize(width, height)};
}

QAccessible::State LayerAccessibleWindow::HostState() const {
  QAccessible::State state;
  state.invisible = view_ == nullptr || !view_->Shown();
  state.active = form_ != nullptr && form_->Active();
  return state;
}

}  // namespace platform
