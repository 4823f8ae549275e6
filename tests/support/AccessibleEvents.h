#pragma once
// Qt's accessibility switched on in a test on the offscreen platform, as a
// screen reader's arrival switches it on, and the events it then sends
// recorded for one scope. The offscreen platform's accessibility can only be
// switched on through Qt's private platform interface.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <QVariant>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <vector>

namespace test_support {

struct AccessibleEvent {
  QAccessible::Event type;
  QString name;  // the object's name when the event was sent
  QVariant value;  // a value change's value, a text update's new text
  QString removed;  // a text update's old text
};

class AccessibleEvents {
 public:
  AccessibleEvents() {
    Switch(true);
    current_ = this;
    previous_ = QAccessible::installUpdateHandler(&Record);
  }
  ~AccessibleEvents() {
    QAccessible::installUpdateHandler(previous_);
    current_ = nullptr;
  }
  AccessibleEvents(const AccessibleEvents&) = delete;
  AccessibleEvents& operator=(const AccessibleEvents&) = delete;

  static bool On() { return QAccessible::isActive(); }
  // As a screen reader's leaving and coming back switch it.
  static void Switch(bool on) {
    if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration()) {
      if (QPlatformAccessibility* accessibility = integration->accessibility()) accessibility->setActive(on);
    }
  }
  std::vector<AccessibleEvent> seen;
  // Those of one type.
  std::vector<AccessibleEvent> Of(QAccessible::Event type) const {
    std::vector<AccessibleEvent> matching;
    for (const AccessibleEvent& event : seen)
      if (event.type == type) matching.push_back(event);
    return matching;
  }

 private:
  static void Record(QAccessibleEvent* event) {
    if (!current_) return;
    AccessibleEvent recorded{event->type(), {}, {}, {}};
    if (QAccessibleInterface* object = event->accessibleInterface()) recorded.name = object->text(QAccessible::Name);
    if (event->type() == QAccessible::ValueChanged) {
      recorded.value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    } else if (event->type() == QAccessible::TextUpdated) {
      recorded.value = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
      recorded.removed = static_cast<QAccessibleTextUpdateEvent*>(event)->textRemoved();
    }
    current_->seen.push_back(recorded);
  }
  static inline AccessibleEvents* current_ = nullptr;
  QAccessible::UpdateHandler previous_ = nullptr;
};

}  // namespace test_support
