#pragma once
// A form window as assistive technologies see it: a frame named with the
// form's caption whose children are the controls the form offers, in
// reading order. Made by the toolkit whenever something asks for it (Qt
// itself does, even with no screen reader); it listens to the form and, while
// accessibility is active, turns each change into one event.
#include <QAccessible>
#include <QAccessibleWidget>

#include <vector>

#include "platform/forms/Accessible.h"

namespace platform {

class ControlAccessible;
class Form;
class FormWindow;

class FormAccessible : public QAccessibleWidget,
                       public AccessibleListener,
                       public QAccessible::ActivationObserver {
 public:
  FormAccessible(FormWindow& window, Form& form);

  // Form windows get theirs through the toolkit's factory, installed once.
  static void InstallFactory();

  // nullptr once the window is being destroyed.
  FormWindow* Window() const { return window_; }
  // nullptr once the form has gone (its window waits to be deleted).
  Form* GetForm() const { return form_; }
  void FormGone();
  void WindowGone();

  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override { return QAccessible::Window; }
  int childCount() const override { return static_cast<int>(children_.size()); }
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  void AccessibleChanged(const VisualControl* control, AccessibleChange change) override;
  void accessibilityActiveChanged(bool active) override;

 protected:
  ~FormAccessible() override;

 private:
  ControlAccessible* Find(const VisualControl* control) const;
  // Brings the children up to the form's controls: objects for those gone
  // are destroyed and those new created, each with its event.
  void Update();
  void Clear();

  FormWindow* window_;
  Form* form_;
  std::vector<ControlAccessible*> children_;
};

}  // namespace platform
