#pragma once
// One control of a form window as assistive technologies see it: a label,
// a read-out's text, a picture, a meter's value or a button with its press.
// It lives while the control is in its form's accessible tree.
#include <QAccessibleInterface>
#include <QAccessibleValueInterface>

#include "platform/forms/Accessible.h"
#include "platform/qt/ReadOnlyText.h"

namespace platform {

class FormAccessible;
class VisualControl;

class ControlAccessible : public QAccessibleInterface,
                          public QAccessibleActionInterface,
                          public QAccessibleValueInterface,
                          public ReadOnlyText {
 public:
  ControlAccessible(FormAccessible& form, VisualControl& control);

  VisualControl& Control() const { return control_; }
  // The role it was made with: a control that changes its role becomes a new object.
  AccessibleRole MadeAs() const { return madeAs_; }
  // Sends the event of one change of the control.
  void Changed(AccessibleChange change);
  // Takes the text shown now as the one last told: changes made while
  // nothing listened were not sent.
  void CatchUp() { toldText_ = ShownText(); }

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override;
  using ReadOnlyText::text;  // the text interface's ranges, beside the accessible texts
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // A button's one action, press: what a click does.
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

  // A meter's percentage.
  QVariant currentValue() const override;
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return 100; }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

  QString ShownText() const override;
  QRect TextBounds() const override { return rect(); }

 private:
  FormAccessible& form_;
  VisualControl& control_;
  AccessibleRole madeAs_;
  // What was last told, for the text event's old text.
  QString toldText_;
};

}  // namespace platform
