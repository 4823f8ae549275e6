#pragma once
// A shown form as assistive technologies see it: a frame named with the
// form's caption whose children are the controls the form offers, in
// reading order. Made by the toolkit whenever something asks for it (Qt
// itself does, even with no screen reader); it listens to the form and, while
// accessibility is active, turns each change into one event.
#include <QAccessible>
#include <QAccessibleObject>

#include <vector>

#include "platform/forms/Accessible.h"
#include "platform/qt/AccessibleFormHost.h"

namespace platform {

class ControlAccessible;
class Form;

class FormAccessible : public QAccessibleObject,
                       public AccessibleListener,
                       public QAccessible::ActivationObserver {
 public:
  FormAccessible(AccessibleFormHost& host, Form& form);

  // Form windows and layer stand-ins get theirs through the toolkit's
  // factory, installed once.
  static void InstallFactory();

  // nullptr once the window is being destroyed.
  AccessibleFormHost* Host() const { return host_; }
  // nullptr once the form has gone (its window waits to be deleted).
  Form* GetForm() const { return form_; }
  void FormGone();
  void WindowGone();

  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  QRect rect() const override;
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  void setText(QAccessible::Text, const QString&) override {}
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

  AccessibleFormHost* host_;
  Form* form_;
  std::vector<ControlAccessible*> children_;
};

}  // namespace platform
