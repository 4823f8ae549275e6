/*
 * Lets assistive technologies read the hosted widgets. Qt calls the factory with an object; for a
 * meter, LCD or sign that has a HostedBox it builds an interface that reads the shown control on
 * demand. Changes flow the other way: the interface registers as the form's listener and turns
 * model changes into Qt accessibility events. Form and control are held only weakly, so reads fall
 * back to empty text or zero once the control has gone. toldText_ remembers the text last
 * reported, so repeats are dropped.
 */
#include "widgets/WidgetAccessible.h"

#include <QAccessible>

#include <algorithm>
#include <utility>

#include "widgets/HostedBox.h"
#include "widgets/LcdWidget.h"
#include "widgets/MeterWidget.h"
#include "widgets/SignWidget.h"

namespace tarnwick {

namespace {

QAccessibleInterface* WidgetInterface(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  HostedBox* host = widget ? HostedBox::Of(*widget) : nullptr;
  // A null result tells Qt that this factory does not handle the object, so it goes on to others.
  if (!host) return nullptr;
  QAccessible::Role role = QAccessible::StaticText;
  if (qobject_cast<MeterWidget*>(widget)) {
    role = QAccessible::ProgressBar;
  } else if (!qobject_cast<LcdWidget*>(widget) && !qobject_cast<SignWidget*>(widget)) {
    return nullptr;
  }
  auto* accessible = new WidgetAccessible(*widget, host->Form(), host->Shown(), role);
  // A sign is read with its caption as the program gave it: the sign itself
  // shows letters without their accents.
  if (auto* sign = qobject_cast<SignWidget*>(widget)) {
    accessible->FollowCaption([sign] { return sign->caption(); });
    QObject::connect(sign, &SignWidget::captionChanged, sign, [accessible] { accessible->TextChanged(); });
  }
  return accessible;
}

// The cast is unchecked, so only references taken from a VisualControl may be passed. The result
// owns nothing: the temporary shared pointer ends on return, and something else must keep the
// control alive during use.
platform::VisualControl* Held(const std::weak_ptr<automation::Object>& reference) {
  return static_cast<platform::VisualControl*>(reference.lock().get());
}

}  // namespace

void WidgetAccessible::InstallFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(&WidgetInterface);
    return true;
  }();
  (void)installed;
}

WidgetAccessible::WidgetAccessible(QWidget& widget, platform::Form& hosted, platform::VisualControl& shown,
                                   QAccessible::Role role)
    : QAccessibleWidget(&widget, role),
      hosted_(hosted.weak_from_this()),
      shown_(shown.weak_from_this()),
      role_(role),
      toldText_(QString::fromStdString(shown.ShownText())) {
  hosted.Listen(this);
}

WidgetAccessible::~WidgetAccessible() {
  // Another interface may have become the form's listener since; only this one's own registration
  // is withdrawn.
  if (auto form = std::static_pointer_cast<platform::Form>(hosted_.lock()); form && form->Listener() == this)
    form->Listen(nullptr);
}

void WidgetAccessible::FollowCaption(std::function<QString()> caption) {
  caption_ = std::move(caption);
  // Restarts from the caption, since the constructor stored the control's text: for a sign given
  // "Café" and showing "Cafe", the next event would otherwise carry "Cafe" as the old text.
  toldText_ = caption_();
}

QString WidgetAccessible::ShownText() const {
  if (caption_) return caption_();
  const platform::VisualControl* shown = Held(shown_);
  return shown ? QString::fromStdString(shown->ShownText()) : QString();
}

// Named by the program (accessibleName), else a text by what it shows.
QString WidgetAccessible::text(QAccessible::Text t) const {
  const QString own = QAccessibleWidget::text(t);
  if (!own.isEmpty() || !widget()) return own;
  const platform::VisualControl* shown = Held(shown_);
  if (t == QAccessible::Name && role_ == QAccessible::StaticText) return ShownText();
  if (t == QAccessible::Value && role_ == QAccessible::StaticText) return ShownText();
  // Negative values read as 0%, but there is no upper limit: 120 reads as 120%.
  if (t == QAccessible::Value && role_ == QAccessible::ProgressBar && shown)
    return QStringLiteral("%1%").arg(std::max(shown->ShownValue(), 0));
  if (t == QAccessible::Description && shown) return QString::fromStdString(shown->ShownStatus());
  return own;
}

void* WidgetAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast to the exact base matters: a void pointer loses its type, and the bases can sit at
  // different addresses within the object.
  if (type == QAccessible::TextInterface && role_ == QAccessible::StaticText)
    return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::ValueInterface && role_ == QAccessible::ProgressBar)
    return static_cast<QAccessibleValueInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QVariant WidgetAccessible::currentValue() const {
  const platform::VisualControl* shown = Held(shown_);
  return shown ? std::max(shown->ShownValue(), 0) : 0;
}

void WidgetAccessible::AccessibleChanged(const platform::VisualControl* control, platform::AccessibleChange change) {
  using platform::AccessibleChange;
  QWidget* shownBy = widget();
  if (!shownBy || control == nullptr || control != Held(shown_)) return;
  switch (change) {
    case AccessibleChange::Text:
      // With a followed caption, captionChanged calls TextChanged instead.
      if (!caption_) TextChanged();
      break;
    case AccessibleChange::Value: {
      QAccessibleValueChangeEvent event(shownBy, currentValue());
      QAccessible::updateAccessibility(&event);
      break;
    }
    case AccessibleChange::Description: {
      QAccessibleEvent event(shownBy, QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&event);
      break;
    }
    default: break;
  }
}

void WidgetAccessible::TextChanged() {
  QWidget* shownBy = widget();
  if (!shownBy) return;
  const QString now = ShownText();
  if (now == toldText_) return;
  // Stored before any event goes out, so a nested call finds nothing new to tell.
  const QString before = std::exchange(toldText_, now);
  // Named from its text unless the program named it.
  if (shownBy->accessibleName().isEmpty()) {
    QAccessibleEvent event(shownBy, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  } else {
    // The whole text is reported as replaced from position 0, with no search for the part that
    // changed.
    QAccessibleTextUpdateEvent event(shownBy, 0, before, now);
    QAccessible::updateAccessibility(&event);
  }
}

}  // namespace tarnwick
