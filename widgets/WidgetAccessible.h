#pragma once
// LcdWidget, SignWidget and MeterWidget as assistive technologies see them:
// a static text with the figure shown or the sign's caption, or a progress
// bar with the meter's value, each change one event. Made by a factory of
// ours that the first widget installs, so a program that uses the widgets
// is accessible without code of its own.
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include <functional>
#include <memory>

#include "platform/forms/Accessible.h"
#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/qt/ReadOnlyText.h"

namespace tarnwick {

class WidgetAccessible : public QAccessibleWidget,
                         public platform::AccessibleListener,
                         public platform::ReadOnlyText,
                         public QAccessibleValueInterface {
 public:
  // `shown` is the control of the widget's hosted form that holds what it shows.
  WidgetAccessible(QWidget& widget, platform::Form& hosted, platform::VisualControl& shown, QAccessible::Role role);

  static void InstallFactory();

  QString text(QAccessible::Text t) const override;
  using platform::ReadOnlyText::text;  // the text interface's ranges, beside the accessible texts
  void* interface_cast(QAccessible::InterfaceType type) override;
  void AccessibleChanged(const platform::VisualControl* control, platform::AccessibleChange change) override;

  // Reads the text from `caption` instead of the hosted control; the widget
  // then calls TextChanged when it changes.
  void FollowCaption(std::function<QString()> caption);
  void TextChanged();

  QString ShownText() const override;
  QRect TextBounds() const override { return rect(); }

  QVariant currentValue() const override;
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return 100; }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

 protected:
  ~WidgetAccessible() override;

 private:
  // The widget goes after its hosted form: neither is reached once gone.
  std::weak_ptr<automation::Object> hosted_;
  std::weak_ptr<automation::Object> shown_;
  QAccessible::Role role_;
  std::function<QString()> caption_;
  QString toldText_;
};

}  // namespace tarnwick
