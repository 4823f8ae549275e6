#include "platform/forms/Control.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "automation/AutomationError.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Surface.h"

namespace platform {

Control::Control(Form& form, Surface& holder, std::string name, int index)
    : form_(&form), holder_(&holder), name_(std::move(name)), index_(index) {}

Control::~Control() = default;

Form& Control::ParentForm() const {
  if (!form_) automation::RuntimeError::Raise(automation::RuntimeError::kObjectNotSet, name_);
  return *form_;
}

void Control::RaiseDetached() const {
  automation::RuntimeError::Raise(automation::RuntimeError::kObjectNotSet, name_);
}

// The form itself, even for a control inside a picture box; Container gives the direct holder.
automation::ObjectRef Control::Parent() const { return ParentForm().Self(); }

automation::ObjectRef Control::Container() const { return Holder().SurfaceObject().Self(); }

// Converted on each read, so a change of the holder's scale changes the number reported here but
// not the place of the control.
double VisualControl::Left() const { return Holder().ToScale(left_); }
double VisualControl::Top() const { return Holder().ToScale(top_); }
double VisualControl::Width() const { return Holder().ToScale(width_); }
double VisualControl::Height() const { return Holder().ToScale(height_); }

void VisualControl::Left(double value) { SetBoundsTwips(Holder().ToTwips(value), top_, width_, height_); }
void VisualControl::Top(double value) { SetBoundsTwips(left_, Holder().ToTwips(value), width_, height_); }
void VisualControl::Width(double value) { SetBoundsTwips(left_, top_, Holder().ToTwips(value), height_); }
void VisualControl::Height(double value) { SetBoundsTwips(left_, top_, width_, Holder().ToTwips(value)); }

void VisualControl::Move(double left, double top) {
  SetBoundsTwips(Holder().ToTwips(left), Holder().ToTwips(top), width_, height_);
}

void VisualControl::Move(double left, double top, double width, double height) {
  const Surface& holder = Holder();
  SetBoundsTwips(holder.ToTwips(left), holder.ToTwips(top), holder.ToTwips(width), holder.ToTwips(height));
}

void VisualControl::SetBoundsTwips(double left, double top, double width, double height) {
  if (!(width >= 0 && height >= 0 && std::isfinite(left) && std::isfinite(top) && std::isfinite(width) &&
        std::isfinite(height))) {
    automation::RuntimeError::Raise(automation::RuntimeError::kInvalidPropertyValue, Name());
  }
  const bool resized = width != width_ || height != height_;
  if (!resized && left == left_ && top == top_) return;  // nothing moves: nothing to repaint
  // The window repaints where the control was and where it is now.
  int x = 0, y = 0, w = 0, h = 0;
  if (Attached()) ClientRect(x, y, w, h);
  const double before[] = {left_, top_, width_, height_};
  StoreBounds(left, top, width, height);
  if (resized) {
    try {
      SizeChanged();
    } catch (const automation::AutomationError&) {
      // A size the image cannot take is refused as a whole.
      StoreBounds(before[0], before[1], before[2], before[3]);
      throw;
    }
  }
  if (!Attached()) return;
  Form& form = ParentForm();
  form.Invalidate(x, y, w, h);
  ClientRect(x, y, w, h);
  form.Invalidate(x, y, w, h);
  form.NotifyAccessible(nullptr, AccessibleChange::Controls);
}

// Every repaint of a rectangle asks each control of the form where it is:
// the pixels are worked out once, when the bounds change.
void VisualControl::StoreBounds(double left, double top, double width, double height) {
  // The only place that writes the bounds, so the twips and pixel values cannot drift apart.
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  pixelLeft_ = PixelsFromTwips(left);
  pixelTop_ = PixelsFromTwips(top);
  pixelWidth_ = PixelsFromTwips(width);
  pixelHeight_ = PixelsFromTwips(height);
}

void VisualControl::Visible(bool on) {
  if (visible_ == on) return;
  visible_ = on;
  if (!Attached()) return;
  ParentForm().Invalidate();
  ParentForm().NotifyAccessible(nullptr, AccessibleChange::Controls);
}

void VisualControl::ClientRect(int& x, int& y, int& width, int& height) const {
  x = PixelLeft();
  y = PixelTop();
  width = PixelWidth();
  height = PixelHeight();
  // Most controls stand on the form itself: no holders to walk.
  if (&Holder() == static_cast<const Surface*>(&ParentForm())) return;
  // Adds the inner corner of each enclosing box until the holder is no picture box. A control at
  // 10 in a box at 100 with a border of 2 ends up at x = 112. The size is not cut to the boxes.
  for (auto* box = dynamic_cast<const PictureBox*>(&Holder()); box;
       box = dynamic_cast<const PictureBox*>(&box->Holder())) {
    x += box->PixelLeft() + box->BorderPixels();
    y += box->PixelTop() + box->BorderPixels();
  }
}

void VisualControl::NotifyAccessible(AccessibleChange change) const {
  if (Attached()) ParentForm().NotifyAccessible(this, change);
}

void VisualControl::AccessibleName(std::string name) {
  if (name == accessibleName_) return;
  accessibleName_ = std::move(name);
  NotifyAccessible(AccessibleChange::Name);
}

void VisualControl::AccessibleDescription(std::string description) {
  if (description == accessibleDescription_) return;
  accessibleDescription_ = std::move(description);
  NotifyAccessible(AccessibleChange::Description);
}

// A read-out redrawn with the same figure, as every refresh does, tells nobody.
void VisualControl::ShownText(std::string text) {
  if (text == shownText_ && carriesText_) return;
  shownText_ = std::move(text);
  if (std::exchange(carriesText_, true)) {
    NotifyAccessible(AccessibleChange::Text);
  } else if (Attached()) {
    // The first text makes the control a text of its own: a new object for the listener.
    ParentForm().NotifyAccessible(nullptr, AccessibleChange::Controls);
  }
}

void VisualControl::ShownStatus(std::string status) {
  if (status == shownStatus_) return;
  shownStatus_ = std::move(status);
  NotifyAccessible(AccessibleChange::Description);
}

void VisualControl::ShownValue(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (percent == shownValue_) return;
  const bool first = shownValue_ < 0;
  shownValue_ = percent;
  if (!first) {
    NotifyAccessible(AccessibleChange::Value);
  } else if (Attached()) {
    // The first value makes the control a meter: a new object for the listener.
    ParentForm().NotifyAccessible(nullptr, AccessibleChange::Controls);
  }
}

void VisualControl::PaintedInPlace() {
  if (paintedInPlace_) return;
  paintedInPlace_ = true;
  if (!visible_ && Attached()) ParentForm().NotifyAccessible(nullptr, AccessibleChange::Controls);
}

void VisualControl::Refresh() {
  if (!Attached()) return;  // no window shows it any more
  int x, y, width, height;
  ClientRect(x, y, width, height);
  ParentForm().Invalidate(x, y, width, height);
}

}  // namespace platform
