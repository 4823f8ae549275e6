// A form window as a screen reader meets it, through Qt's accessibility on
// the offscreen platform: the objects, their bounds, the events of each
// change, the buttons' press and the keyboard.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>

#include <memory>
#include <string>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/GuiApplication.h"
#include "tests/support/AccessibleEvents.h"

namespace {

using test_support::AccessibleEvents;

// Adds a control to the form at a place given in pixels. The form counts in twips, 15 to the pixel
// here, so a width of 20 is set as 300. The caller shares ownership, which lets a test go on using
// a control after it has let go of the form.
template <typename C>
std::shared_ptr<C> At(platform::Form& form, const char* name, int x, int y, int w, int h) {
  auto control = form.Add<C>(name);
  control->SetBoundsTwips(x * 15, y * 15, w * 15, h * 15);
  return control;
}

// A window with one of each kind of control, shown at (100, 50).
class AccessibleWindow : public ::testing::Test {
 protected:
  // Gives the controls their contents before the window is made, so the tests start from a
  // finished tree. An ASSERT in here ends the set-up and the test body is then not run.
  void SetUp() override {
    ASSERT_TRUE(AccessibleEvents::On());
    form->BorderStyle(platform::FormBorder::kNone);
    form->Caption("Readings");
    form->Move(0, 0, 200 * 15, 100 * 15);
    heading->Caption("Time");
    readout->AccessibleName("Time");
    readout->ShownText("12:30");
    // The meter is not visible as a control but is marked as painted in place, and the tests
    // expect it in the tree all the same. The control named Hidden has no such mark and stays out
    // until it is shown.
    meter->Visible(false);
    meter->PaintedInPlace();
    meter->AccessibleName("Load");
    meter->ShownValue(40);
    enlarge->Caption("E");
    enlarge->AccessibleDescription("Show every read-out");
    // Each handler adds its letter, so clicks records both which buttons were pressed and in what
    // order.
    enlarge->onClick = [this] { clicks += "E"; };
    close->Caption("X");
    close->onClick = [this] { clicks += "X"; };
    hidden->Visible(false);
    window = std::make_unique<platform::FormWindow>(*form);
    window->setFramePosition(QPoint(100, 50));
    window->show();
    // Qt keeps this interface and owns it; the pointer is good only while the window lives and
    // must not be deleted here.
    object = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(object, nullptr);
  }
  // The window goes while the form and the event record still exist. A test may have destroyed it
  // already, and then this does nothing.
  void TearDown() override { window.reset(); }

  // Finds a child by its accessible name, not by its control name, and returns null if there is
  // none. The first match wins: at the start both the heading and the read-out are called "Time",
  // and the heading is returned.
  QAccessibleInterface* Child(const char* name) const {
    for (int i = 0; i < object->childCount(); ++i) {
      if (object->child(i)->text(QAccessible::Name) == QLatin1String(name)) return object->child(i);
    }
    return nullptr;
  }
  // Sends the press alone, with no release. The event is handled before sendEvent returns, so the
  // effect on focus and clicks can be checked on the next line.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(window.get(), &press);
  }

  // The toolkit first: accessibility is switched on in it.
  bool started_ = (platform::EnsureGuiApplication(), true);
  // Members are initialised in the order they are declared, so this must stay below started_.
  AccessibleEvents events;
  std::shared_ptr<platform::Form> form = std::make_shared<platform::Form>("frmReadings");
  // The order in which the controls are added here is the order of the children in the tree; the
  // rows and the child indices in the tests depend on it.
  std::shared_ptr<platform::CommandButton> enlarge = At<platform::CommandButton>(*form, "Command1", 150, 2, 20, 20);
  std::shared_ptr<platform::CommandButton> close = At<platform::CommandButton>(*form, "Command2", 172, 2, 20, 20);
  std::shared_ptr<platform::Label> heading = At<platform::Label>(*form, "Label1", 5, 30, 40, 13);
  std::shared_ptr<platform::PictureBox> readout = At<platform::PictureBox>(*form, "Scan", 5, 45, 80, 20);
  std::shared_ptr<platform::Label> meter = At<platform::Label>(*form, "Meter", 5, 70, 150, 19);
  std::shared_ptr<platform::Label> hidden = At<platform::Label>(*form, "Hidden", 100, 30, 40, 13);
  // Declared after the form it is built on, so that it is also destroyed before it.
  std::unique_ptr<platform::FormWindow> window;
  QAccessibleInterface* object = nullptr;
  std::string clicks;
};

TEST_F(AccessibleWindow, OffersEachShownControlWithItsRoleNameAndBounds) {
  EXPECT_EQ(object->role(), QAccessible::Window);
  EXPECT_EQ(object->text(QAccessible::Name), "Readings");
  struct Row {
    const char* name;
    QAccessible::Role role;
    const char* description;
    QRect formPixels;
  };
  // The role follows what a control shows as well as its class: the heading and the meter are both
  // Labels, but the meter has a shown value and is a progress bar. The PictureBox with a shown
  // text is static text.
  const Row rows[] = {
      {"E", QAccessible::Button, "Show every read-out", {150, 2, 20, 20}},
      {"X", QAccessible::Button, "", {172, 2, 20, 20}},
      {"Time", QAccessible::StaticText, "", {5, 30, 40, 13}},
      {"Time", QAccessible::StaticText, "", {5, 45, 80, 20}},
      {"Load", QAccessible::ProgressBar, "", {5, 70, 150, 19}},
  };
  // Must stop the test on a mismatch, because the loop below uses the child index to pick the row.
  ASSERT_EQ(object->childCount(), static_cast<int>(std::size(rows)));
  for (int i = 0; i < object->childCount(); ++i) {
    const Row& row = rows[i];
    QAccessibleInterface* child = object->child(i);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(child->text(QAccessible::Name), QString::fromUtf8(row.name));
    EXPECT_EQ(child->role(), row.role);
    EXPECT_EQ(child->text(QAccessible::Description), QString::fromUtf8(row.description));
    EXPECT_EQ(child->parent(), object);
    EXPECT_EQ(object->indexOfChild(child), i);
    // Bounds are reported in screen pixels. With the window's contents starting at (100, 50), the
    // button at (150, 2) is expected at (250, 52).
    EXPECT_EQ(child->rect(), row.formPixels.translated(window->mapToGlobal(QPoint(0, 0))));
    EXPECT_TRUE(object->rect().contains(child->rect()));
    // The way back from a point to the control: the middle of each control must find that same
    // control.
    EXPECT_EQ(object->childAt(child->rect().center().x(), child->rect().center().y()), child);
  }

  // The read-out has a name of its own, so its figure is offered separately as text. The heading,
  // whose caption is its name, has no text interface.
  QAccessibleTextInterface* text = object->child(3)->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(0, text->characterCount()), "12:30");
  EXPECT_EQ(object->child(2)->textInterface(), nullptr);
  QAccessibleValueInterface* value = object->child(4)->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->currentValue().toInt(), 40);
  EXPECT_EQ(value->minimumValue().toInt(), 0);
  EXPECT_EQ(value->maximumValue().toInt(), 100);
  EXPECT_EQ(object->child(0)->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  EXPECT_EQ(object->child(3)->actionInterface(), nullptr);
}

TEST_F(AccessibleWindow, EachChangeSendsOneEventAndNoChangeNone) {
  struct Step {
    const char* what;
    std::function<void()> change;
    QAccessible::Event type;  // none: QAccessible::InvalidEvent
    const char* name;
    // Left invalid where the step makes no claim about the value; it is then not compared.
    QVariant value;
  };
  // The steps run in order on one window and build on each other. Once the read-out loses its
  // name, its figure "12:31" becomes the name, so the next figure is told as NameChanged where the
  // one before was TextUpdated. The caption given to the hidden control sends nothing of its own:
  // only its appearance is told, already under the name "Date".
  const Step steps[] = {
      {"same figure", [&] { readout->ShownText("12:30"); }, QAccessible::InvalidEvent, "", {}},
      {"new figure", [&] { readout->ShownText("12:31"); }, QAccessible::TextUpdated, "Time", QString("12:31")},
      {"name taken away", [&] { readout->AccessibleName(""); }, QAccessible::NameChanged, "12:31", {}},
      {"figure as the name", [&] { readout->ShownText("12:32"); }, QAccessible::NameChanged, "12:32", {}},
      {"same value", [&] { meter->ShownValue(40); }, QAccessible::InvalidEvent, "", {}},
      {"new value", [&] { meter->ShownValue(41); }, QAccessible::ValueChanged, "Load", 41},
      {"caption", [&] { enlarge->Caption("C"); }, QAccessible::NameChanged, "C", {}},
      {"description", [&] { enlarge->AccessibleDescription("Compact layout"); }, QAccessible::DescriptionChanged, "C",
       {}},
      {"status", [&] { readout->ShownStatus("Paused"); }, QAccessible::DescriptionChanged, "12:32", {}},
      {"control shown", [&] { hidden->Caption("Date"); hidden->Visible(true); }, QAccessible::ObjectCreated, "Date",
       {}},
      {"control hidden", [&] { heading->Visible(false); }, QAccessible::ObjectDestroyed, "Time", {}},
      {"form caption", [&] { form->Caption("Memory"); }, QAccessible::NameChanged, "Memory", {}},
  };
  // The form's events: those of its window and its controls, not the toolkit's own bookkeeping.
  const auto ours = [&] {
    std::vector<test_support::AccessibleEvent> seen;
    for (const auto& event : events.seen)
      if (event.type != QAccessible::StateChanged && event.type != QAccessible::LocationChanged) seen.push_back(event);
    return seen;
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Emptied before the change, so that only events of this step are counted.
    events.seen.clear();
    step.change();
    const auto seen = ours();
    if (step.type == QAccessible::InvalidEvent) {
      // The message is built only when the check fails, so front() is not called on an empty list.
      EXPECT_TRUE(seen.empty()) << seen.size() << " events, the first " << seen.front().type;
      continue;
    }
    // Stops the test here, since the lines below read the first event.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, step.type);
    EXPECT_EQ(seen[0].name, QString::fromUtf8(step.name));
    if (step.value.isValid()) {
      EXPECT_EQ(seen[0].value, step.value);
    }
  }
  EXPECT_EQ(Child("12:32")->text(QAccessible::Description), "Paused");
  EXPECT_EQ(Child("Date")->role(), QAccessible::StaticText);
  // Both bearers of the name are gone by now: the heading is hidden and the read-out goes by its
  // figure.
  EXPECT_EQ(Child("Time"), nullptr);
}

TEST_F(AccessibleWindow, NothingIsSentWhileNobodyListensAndTheTextIsCaughtUpWhenOneComes) {
  // Switches accessibility back on however the test ends, also when an ASSERT leaves it early;
  // otherwise SetUp of the next test would find it off.
  struct SwitchedBackOn {
    ~SwitchedBackOn() { AccessibleEvents::Switch(true); }
  } restore;
  AccessibleEvents::Switch(false);
  events.seen.clear();
  readout->ShownText("12:31");
  meter->ShownValue(41);
  enlarge->Caption("C");
  hidden->Caption("Date");
  hidden->Visible(true);
  EXPECT_TRUE(events.Of(QAccessible::TextUpdated).empty());
  EXPECT_TRUE(events.Of(QAccessible::ValueChanged).empty());
  EXPECT_TRUE(events.Of(QAccessible::NameChanged).empty());
  // The tree still follows the form.
  EXPECT_NE(Child("Date"), nullptr);
  EXPECT_NE(Child("C"), nullptr);

  AccessibleEvents::Switch(true);
  // Drops whatever the switching itself caused, so the update counted below comes from the new
  // figure.
  events.seen.clear();
  readout->ShownText("12:32");
  const auto updates = events.Of(QAccessible::TextUpdated);
  ASSERT_EQ(updates.size(), 1u);
  // The figure 12:31 was set while nobody listened, yet it is the text reported as replaced. A
  // record still at 12:30 would tell the listener of a change from the wrong text.
  EXPECT_EQ(updates[0].removed, "12:31");
  EXPECT_EQ(updates[0].value, QString("12:32"));
}

TEST_F(AccessibleWindow, PressDoesWhatAClickDoesOnceTheCallerHasItsAnswer) {
  QAccessibleActionInterface* press = Child("X")->actionInterface();
  // The press is queued and runs when events are processed, so clicks is still empty straight
  // after the call.
  press->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicks, "") << "the caller is answered first";
  QCoreApplication::processEvents();
  EXPECT_EQ(clicks, "X");
  // An action other than the press must not click the button.
  press->doAction(QStringLiteral("SetFocus"));
  QCoreApplication::processEvents();
  EXPECT_EQ(clicks, "X");
  // A press still waiting when the window goes reaches nothing.
  press->doAction(QAccessibleActionInterface::pressAction());
  // Destroys the window with a press still queued. The interface pointers taken from it are not
  // used after this.
  window.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(clicks, "X");
}

TEST_F(AccessibleWindow, KeysMoveTheFocusAndPressAndTheFocusIsTold) {
  // Sent by hand so that the test does not depend on a window manager; on activation the first
  // button has the focus.
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(window.get(), &activate);
  EXPECT_TRUE(Child("E")->state().focused);
  events.seen.clear();
  Key(Qt::Key_Tab);
  EXPECT_TRUE(Child("X")->state().focused);
  EXPECT_FALSE(Child("E")->state().focused);
  EXPECT_EQ(object->focusChild(), Child("X"));
  ASSERT_EQ(events.Of(QAccessible::Focus).size(), 1u);
  EXPECT_EQ(events.Of(QAccessible::Focus)[0].name, "X");
  // Space presses X, which has the focus; Backtab goes back to E and Return presses it. Alt with
  // the caption's letter presses X without moving there first, and the last two keys add one more
  // E between them, which gives XEXE.
  Key(Qt::Key_Space);
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  Key(Qt::Key_Return);
  Key(Qt::Key_X, Qt::AltModifier);
  Key(Qt::Key_E);
  Key(Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(clicks, "XEXE");
  EXPECT_TRUE(Child("E")->state().focused);
  // A click gives the focus too.
  const QPointF onX(180, 10);
  // The point (180, 10) lies inside X, which covers 172 to 192 across and 2 to 22 down. A click is
  // this press followed by the release below.
  QMouseEvent press(QEvent::MouseButtonPress, onX, window->mapToGlobal(onX), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(window.get(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, onX, window->mapToGlobal(onX), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(window.get(), &release);
  EXPECT_EQ(clicks, "XEXEX");
  EXPECT_TRUE(Child("X")->state().focused);
}

TEST_F(AccessibleWindow, AFormThatHasGoneOffersNothing) {
  // Tells the window to let go while the form still exists; the form itself is dropped further
  // down.
  window->FormGone();
  EXPECT_EQ(object->childCount(), 0);
  events.seen.clear();
  // The fixture still holds the control and the form, so both can change, but nothing may be
  // reported for them any more.
  readout->ShownText("13:00");
  form->Caption("Gone");
  EXPECT_TRUE(events.seen.empty());

  // The form goes before its window (an answered message box): what the
  // desktop still sends the window reaches nothing of it.
  form.reset();
  QMoveEvent move(QPoint(120, 60), QPoint(100, 50));
  QCoreApplication::sendEvent(window.get(), &move);
  // The point would be inside E if the form were still shown, and (260, 62) is the same point on
  // the screen.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(160, 12), QPointF(260, 62), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(window.get(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(160, 12), QPointF(260, 62), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(window.get(), &release);
  Key(Qt::Key_Return);
  window->UpdateAll();
  QCoreApplication::processEvents();
  window->close();
  // The button and its handler are still alive in the fixture, so an empty record means that
  // neither the click nor the Return key reached them.
  EXPECT_EQ(clicks, "");
}

}  // namespace
