// Every property's notify signal fires once for a new value and not at all
// for the value it already has.
#include <QMetaProperty>
#include <QSignalSpy>
#include <memory>
#include <string>

#include "WidgetFixture.h"
#include "platform/forms/Recorders.h"
#include "widgets/LcdWidget.h"
#include "widgets/MeterWidget.h"
#include "widgets/SignWidget.h"

namespace widgetstest {
namespace {

// A value other than `current`, of the same type.
QVariant Another(const QVariant& current) {
  switch (current.typeId()) {
    case QMetaType::Bool: return !current.toBool();
    case QMetaType::Int: return current.toInt() + 1;
    case QMetaType::QString: return current.toString() + "1";
    case QMetaType::QColor: {
      const QColor colour = current.value<QColor>();
      return QColor(255 - colour.red(), colour.green() ^ 0x40, colour.blue());
    }
    default: break;
  }
  // An enum: the next of its values (each of ours has three).
  const int next = (*static_cast<const std::int16_t*>(current.constData()) + 1) % 3;
  QVariant other(current.metaType());
  *static_cast<std::int16_t*>(other.data()) = static_cast<std::int16_t>(next);
  return other;
}

void ExpectOneNotificationPerChange(QObject& widget) {
  const QMetaObject* meta = widget.metaObject();
  int checked = 0;
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    SCOPED_TRACE(property.name());
    ASSERT_TRUE(property.hasNotifySignal());
    const std::string signal = "2" + std::string(property.notifySignal().methodSignature().constData());
    QSignalSpy spy(&widget, signal.c_str());
    const QVariant value = Another(property.read(&widget));
    ASSERT_TRUE(property.write(&widget, value));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(property.read(&widget), value);
    ASSERT_TRUE(property.write(&widget, value));
    EXPECT_EQ(spy.count(), 1);
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

TEST_F(WidgetTest, LcdPropertiesNotifyOncePerChange) {
  tarnwick::LcdWidget widget;
  widget.resize(120, 30);
  ExpectOneNotificationPerChange(widget);
}

TEST_F(WidgetTest, SignPropertiesNotifyOncePerChange) {
  platform::ManualScheduler scheduler;
  platform::ServiceScope<platform::Scheduler> useScheduler(&scheduler);
  tarnwick::SignWidget widget;
  ExpectOneNotificationPerChange(widget);
}

TEST_F(WidgetTest, MeterPropertiesNotifyOncePerChange) {
  tarnwick::MeterWidget widget;
  ExpectOneNotificationPerChange(widget);
}

// A value the display refuses comes out as a signal and changes nothing.
TEST_F(WidgetTest, SignRefusalIsASignalNotAnException) {
  platform::ManualScheduler scheduler;
  platform::ServiceScope<platform::Scheduler> useScheduler(&scheduler);
  tarnwick::SignWidget widget;
  QSignalSpy errors(&widget, &tarnwick::SignWidget::errorOccurred);
  QSignalSpy changes(&widget, &tarnwick::SignWidget::notifyDelayChanged);
  widget.setNotifyDelay(33);
  ASSERT_EQ(errors.count(), 1);
  EXPECT_EQ(errors.at(0).at(0).toInt(), 6);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(widget.notifyDelay(), 0);
}

}  // namespace
}  // namespace widgetstest
