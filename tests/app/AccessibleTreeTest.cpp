// The monitor's window as a screen reader meets it, through Qt's
// accessibility on the offscreen platform: the tree of both layouts, the
// events of one refresh and each button's press.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

#include "platform/qt/FormWindow.h"
#include "platform/qt/GuiApplication.h"
#include "tests/app/MainFixture.h"
#include "tests/support/AccessibleEvents.h"

namespace {

using app_test::MainTest;

// Puts a real window over the fixture's form and reads it back through Qt's accessibility
// interfaces. A test calls Open first: until then tree_ is null, and Heard and Press both
// dereference it.
class AccessibleMonitor : public MainTest {
 protected:
  // The form is loaded before the window is built on it. The assertion on a null tree leaves only
  // this function, not the test that called it.
  void Open() {
    Start();
    window_ = std::make_unique<platform::FormWindow>(*main_);
    window_->show();
    tree_ = QAccessible::queryAccessibleInterface(window_.get());
    ASSERT_NE(tree_, nullptr);
  }
  // The window was built on *main_, which the base TearDown resets, so the window has to go first.
  void TearDown() override {
    window_.reset();
    MainTest::TearDown();
  }
  // Each child as a screen reader says it: role, name, then its text or
  // value, then what it does.
  std::vector<std::string> Heard() const {
    std::vector<std::string> heard;
    for (int i = 0; i < tree_->childCount(); ++i) {
      QAccessibleInterface* child = tree_->child(i);
      std::string line;
      switch (child->role()) {
        case QAccessible::Button: line = "button "; break;
        case QAccessible::ProgressBar: line = "meter "; break;
        case QAccessible::StaticText: line = "label "; break;
        case QAccessible::Graphic: line = "picture "; break;
        default: line = "? ";
      }
      line += child->text(QAccessible::Name).toStdString();
      // A child with neither a text nor a value interface adds only its name; a read-out has text,
      // giving "label Free Physical Memory = 1000000".
      if (QAccessibleTextInterface* text = child->textInterface())
        line += " = " + text->text(0, text->characterCount()).toStdString();
      if (QAccessibleValueInterface* value = child->valueInterface())
        line += " = " + value->currentValue().toString().toStdString();
      if (!child->text(QAccessible::Description).isEmpty())
        line += " (" + child->text(QAccessible::Description).toStdString() + ")";
      // One line per child in child order, so index i here is also the index for tree_->child(i).
      heard.push_back(line);
    }
    return heard;
  }
  // Presses the first button whose accessible name is exactly name. The names follow the captions,
  // so a button that has switched must be asked for by its new letter; a name not found is
  // recorded as a failure and the test goes on.
  void Press(const char* name) {
    for (int i = 0; i < tree_->childCount(); ++i) {
      QAccessibleInterface* child = tree_->child(i);
      if (child->role() != QAccessible::Button || child->text(QAccessible::Name) != QLatin1String(name)) continue;
      child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      // Handles what the press left in the event queue before the caller looks at the tree again.
      QCoreApplication::processEvents();
      return;
    }
    ADD_FAILURE() << "no button " << name;
  }

  // The toolkit first: accessibility is switched on in it.
  bool started_ = (platform::EnsureGuiApplication(), true);
  // Declared after started_, and members are initialised in that order, so the toolkit exists
  // before the recorder does.
  test_support::AccessibleEvents events_;
  std::unique_ptr<platform::FormWindow> window_;
  // Borrowed: Qt's accessibility cache owns the interface, and it dies with the window.
  QAccessibleInterface* tree_ = nullptr;
};

// 16,318,464 bytes of memory with 1,000,000 free, 1000 of virtual with 300
// free, no paging memory, a load of 50 %, on 20 December 2026 at 23:59:58.
const std::vector<std::string> kCompact = {
    "button E (Show every read-out)",
    "button O (Keep above other windows)",
    "button X (Save the place and close)",
    "label Total Memory Load",
    "meter Total Memory Load = 50",
    "label Physical Memory Load",
    "meter Physical Memory Load = 94",
    "label Virtual Memory Load",
    "meter Virtual Memory Load = 70",
    "label Paging Memory Load",
    "meter Paging Memory Load = 0",
};

// Goes from compact to full and back, so children that only the full layout shows must also leave
// the tree again.
TEST_F(AccessibleMonitor, TheTreeOfEachLayoutIsWhatTheWindowShows) {
  Open();
  EXPECT_EQ(tree_->role(), QAccessible::Window);
  EXPECT_EQ(tree_->text(QAccessible::Name), "Tarnwick 95");
  EXPECT_EQ(Heard(), kCompact);

  Press("E");
  // The identification texts come from the fixture's fakes: only the owner is in the registry,
  // hence "Not listed..." for the organization, and version 6 with minor 1 reads "6.01".
  const std::vector<std::string> full = {
      "button C (Compact layout)",
      "button O (Keep above other windows)",
      "button X (Save the place and close)",
      "label Total Memory Load",
      "meter Total Memory Load = 50",
      "label Ada Owner",
      "label Physical Memory Load",
      "label Not listed...",
      "meter Physical Memory Load = 94",
      "label 2  Pentium  Processor",
      "label Virtual Memory Load",
      "label Test Linux 1",
      "meter Virtual Memory Load = 70",
      "label Build:  0",
      "label Paging Memory Load",
      "label Version:  6.01",
      "meter Paging Memory Load = 0",
      "label Free Physical Memory",
      "label Free Virtual Memory",
      "label Free Paging Memory",
      "label Free Physical Memory = 1000000",
      "label Free Virtual Memory = 300",
      "label Free Paging Memory = 0",
      "label Total Physical Memory",
      "label Total Virtual Memory",
      "label Total Paging Memory",
      "label Total Physical Memory = 16318464",
      "label Total Virtual Memory = 1000",
      "label Total Paging Memory = 0",
      "label Date",
      "label Time",
      "picture Refresh indicator (Shows busy while the memory figures are read)",
      "label Date = 12-20-26",
      "label Time = 23:59:58",
  };
  EXPECT_EQ(Heard(), full);
  // The form has no view here to resize its window.
  window_->ApplyGeometry();
  // Every child needs a rectangle that is not empty and lies inside the window's own.
  for (int i = 0; i < tree_->childCount(); ++i) {
    const QRect bounds = tree_->child(i)->rect();
    EXPECT_FALSE(bounds.isEmpty()) << Heard()[static_cast<std::size_t>(i)];
    EXPECT_TRUE(tree_->rect().contains(bounds)) << Heard()[static_cast<std::size_t>(i)];
  }

  Press("C");
  EXPECT_EQ(Heard(), kCompact);
}

TEST_F(AccessibleMonitor, ARefreshSendsOneEventForEachChangedFigureAndNoneForTheRest) {
  Open();
  Press("E");
  // Two ticks that leave the memory figures alone; the next one is the third, which reads them.
  scheduler_.Advance(2000);
  // Free physical memory, the physical load and the load change; the rest stays.
  SetMemory(16318464, 2000000, 1000, 300, 0, 0, 40);
  // The clock passes midnight, yet no Date event is expected, because the form keeps its start-up
  // date.
  clock_.SetNow({2026, 12, 21, 0, 0, 1});
  // Drops the events of opening, switching layout and the first two ticks, leaving those of one
  // refresh.
  events_.seen.clear();
  scheduler_.Advance(1000);
  std::vector<std::string> told;
  for (const auto& event : events_.seen) {
    if (event.type == QAccessible::TextUpdated) {
      told.push_back(event.name.toStdString() + " = " + event.value.toString().toStdString());
    } else if (event.type == QAccessible::ValueChanged) {
      told.push_back(event.name.toStdString() + " = " + event.value.toString().toStdString());
    } else {
      // Any other kind of event is listed too, so the comparison below fails on an unexpected one.
      told.push_back("event " + std::to_string(event.type) + " of " + event.name.toStdString());
    }
  }
  // The order counts as well. The physical load is (16318464 - 2000000) / 16318464, or 87.7 %,
  // shown as 88.
  EXPECT_EQ(told, (std::vector<std::string>{"Time = 00:00:01", "Free Physical Memory = 2000000",
                                            "Total Memory Load = 40", "Physical Memory Load = 88"}));
}

TEST_F(AccessibleMonitor, EachButtonsPressDoesWhatItsClickDoes) {
  Open();
  Press("O");
  EXPECT_EQ(modWindow::bOnTop, -1);
  EXPECT_TRUE(main_->TopMost());
  // The same button as "O" before; it is found only if its accessible name changed with its
  // caption.
  Press("F");
  EXPECT_EQ(modWindow::bOnTop, 0);
  Press("E");
  EXPECT_EQ(main_->Height(), app::kFullHeight);
  Press("X");
  EXPECT_EQ(ending_.ends, 1);
  EXPECT_EQ(ending_.lastExitCode, 0);
  // The exit came from the full layout, so that height is the one saved.
  EXPECT_NE(Settings().find("Height=4830"), std::string::npos) << Settings();
}

}  // namespace
