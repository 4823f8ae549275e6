#pragma once
// Stands for a form shown as a layer of the desktop in the toolkit's
// accessible tree, which lists top-level windows only: a window never shown
// (it has no surface of its own) whose accessible object is the form's.
// Made by the layer only once an assistive technology is active.
#include <QWindow>

#include "platform/qt/AccessibleFormHost.h"

namespace platform {

class LayerFormView;

class LayerAccessibleWindow : public QWindow, public AccessibleFormHost {
 public:
  LayerAccessibleWindow(Form& form, const LayerFormView& view);
  ~LayerAccessibleWindow() override;
  LayerAccessibleWindow(const LayerAccessibleWindow&) = delete;
  LayerAccessibleWindow& operator=(const LayerAccessibleWindow&) = delete;

  // The toolkit's own answer for a plain window is none.
  QAccessibleInterface* accessibleRoot() const override;
  // The form unloads: nothing more is told of it.
  void FormGone();

  Form* HostedForm() const override { return form_; }
  QObject* HostObject() override { return this; }
  QWindow* HostWindow() const override { return const_cast<LayerAccessibleWindow*>(this); }
  QRect ScreenRect(int x, int y, int width, int height) const override;
  QAccessible::State HostState() const override;
  void SetAccessible(FormAccessible* accessible) override { accessible_ = accessible; }

 private:
  Form* form_;
  const LayerFormView* view_;
  FormAccessible* accessible_ = nullptr;
};

}  // namespace platform
