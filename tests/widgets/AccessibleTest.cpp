// The widgets through Qt's accessibility, with no code of the program's own:
// each one's role, name, text or value, and one event per change.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>

#include <functional>
#include <memory>

#include "platform/qt/GuiApplication.h"
#include "tests/support/AccessibleEvents.h"
#include "widgets/LcdWidget.h"
#include "widgets/MeterWidget.h"
#include "widgets/SignWidget.h"
#include "tests/widgets/WidgetFixture.h"

namespace {

using test_support::AccessibleEvents;

// Each row builds a widget, checks what accessibility tells of it, then makes the same change
// twice: the first time exactly one event of the expected kind must come, the second time none.
TEST(AccessibleWidgets, EachTellsWhatItShowsAndEachChangeOnce) {
  platform::EnsureGuiApplication();  // first: accessibility is switched on in it
  AccessibleEvents events;
  ASSERT_TRUE(AccessibleEvents::On());
  struct Case {
    const char* what;
    std::function<std::unique_ptr<QWidget>()> make;
    QAccessible::Role role;
    QString name;  // before the change
    QString shown;  // the text, or the value as text
    std::function<void(QWidget&)> change;
    QAccessible::Event event;
    QString after;
  };
  const Case cases[] = {
      {"read-out", [] {
         // The read-out tells the caption as it shows it, so 12:30 pm becomes 12:30 P. With no
         // accessible name set, that text is also the name, and a new caption is therefore told as
         // a change of name.
         auto lcd = std::make_unique<tarnwick::LcdWidget>();
         lcd->setCaption(QStringLiteral("12:30 pm"));
         return lcd;
       },
       QAccessible::StaticText, "12:30 P", "12:30 P",
       [](QWidget& w) { static_cast<tarnwick::LcdWidget&>(w).setCaption(QStringLiteral("12:31")); },
       QAccessible::NameChanged, "12:31"},
      {"named read-out", [] {
         auto lcd = std::make_unique<tarnwick::LcdWidget>();
         // A name set by the program stays while the caption changes, so here the change is told
         // as updated text.
         lcd->setAccessibleName(QStringLiteral("Time"));
         lcd->setCaption(QStringLiteral("12:30"));
         return lcd;
       },
       QAccessible::StaticText, "Time", "12:30",
       [](QWidget& w) { static_cast<tarnwick::LcdWidget&>(w).setCaption(QStringLiteral("12:31")); },
       QAccessible::TextUpdated, "12:31"},
      {"sign", [] {
         auto sign = std::make_unique<tarnwick::SignWidget>();
         sign->setCaption(QStringLiteral("Grüße aus Tarnwick"));
         return sign;
       },
       // As the program gave it, though the sign shows "Grusse".
       QAccessible::StaticText, "Grüße aus Tarnwick", "Grüße aus Tarnwick",
       [](QWidget& w) { static_cast<tarnwick::SignWidget&>(w).setCaption(QStringLiteral("Closed")); },
       QAccessible::NameChanged, "Closed"},
      {"meter", [] {
         auto meter = std::make_unique<tarnwick::MeterWidget>();
         meter->setAccessibleName(QStringLiteral("Load"));
         meter->setPercent(40);
         return meter;
       },
       QAccessible::ProgressBar, "Load", "40",
       [](QWidget& w) { static_cast<tarnwick::MeterWidget&>(w).setPercent(41); }, QAccessible::ValueChanged, "41"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<QWidget> widget = c.make();
    widgetstest::Sized(*widget, 200, 40);
    // Qt owns the interface and drops it with the widget, so it is not deleted here and must not
    // be used once the widget is gone.
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(widget.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->role(), c.role);
    EXPECT_EQ(object->text(QAccessible::Name), c.name);
    if (QAccessibleTextInterface* text = object->textInterface()) {
      EXPECT_EQ(text->text(0, text->characterCount()), c.shown);
    } else {
      // An object without a text interface must offer a value instead, as the meter does with its
      // percent out of 100.
      QAccessibleValueInterface* value = object->valueInterface();
      ASSERT_NE(value, nullptr);
      EXPECT_EQ(value->currentValue().toString(), c.shown);
      EXPECT_EQ(value->maximumValue().toInt(), 100);
    }
    // Building, sizing and showing the widget may have raised events as well; only those of the
    // change are to be counted.
    events.seen.clear();
    c.change(*widget);
    const auto told = events.Of(c.event);
    ASSERT_EQ(told.size(), 1u);
    // A change of name is checked by the name the event recorded, the other two kinds by its
    // value.
    if (c.event == QAccessible::NameChanged) {
      EXPECT_EQ(told[0].name, c.after);
    } else {
      EXPECT_EQ(told[0].value.toString(), c.after);
    }
    // The same again tells nothing.
    events.seen.clear();
    c.change(*widget);
    EXPECT_TRUE(events.Of(c.event).empty());
  }
}

}  // namespace
