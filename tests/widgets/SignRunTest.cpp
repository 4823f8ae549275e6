// The sign's timers: its completion notice becomes finished(), its ticks run
// in the host's event loop, and a widget that goes takes its timers with it.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "WidgetFixture.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "platform/forms/Recorders.h"
#include "widgets/SignWidget.h"
#include "widgets/WidgetScheduler.h"

namespace widgetstest {
namespace {

constexpr int kStill = 1;  // the caption shown at once

TEST_F(WidgetTest, SignFinishedFollowsAShortEffectOnTheScheduler) {
  platform::ManualScheduler scheduler;
  platform::ServiceScope<platform::Scheduler> useScheduler(&scheduler);
  tarnwick::SignWidget widget;
  QSignalSpy finished(&widget, &tarnwick::SignWidget::finished);
  widget.setNotifyDelay(1);
  widget.setEffect(kStill);
  widget.setCaption("OK");
  scheduler.Advance(999);
  EXPECT_EQ(finished.count(), 0);
  scheduler.Advance(1);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(scheduler.RunningCount(), 0u);

  // Started again from the notice, it finishes again.
  QObject::connect(&widget, &tarnwick::SignWidget::finished, &widget, &tarnwick::SignWidget::start);
  widget.start();
  scheduler.Advance(1000);
  scheduler.Advance(1000);
  EXPECT_EQ(finished.count(), 3);
}

// A paused sign does not finish until it is restarted.
TEST_F(WidgetTest, SignPausedUntilRestartHoldsItsNotice) {
  platform::ManualScheduler scheduler;
  platform::ServiceScope<platform::Scheduler> useScheduler(&scheduler);
  tarnwick::SignWidget widget;
  QSignalSpy finished(&widget, &tarnwick::SignWidget::finished);
  widget.setInterval(10);
  widget.setCaption("AB");
  widget.pause();
  scheduler.Advance(100000);
  EXPECT_EQ(finished.count(), 0);
  widget.restart();
  for (int i = 0; i < 10000 && finished.count() == 0; ++i) scheduler.Advance(10);
  EXPECT_EQ(finished.count(), 1);
}

// Without a scheduler of the host's, the widget's Qt timers tick in the event loop.
TEST_F(WidgetTest, SignRunsOnQtTimersInTheEventLoop) {
  tarnwick::SignWidget widget;
  ASSERT_NE(dynamic_cast<tarnwick::WidgetScheduler*>(&platform::Services::CurrentScheduler()), nullptr);
  QSignalSpy finished(&widget, &tarnwick::SignWidget::finished);
  widget.setEffect(kStill);
  widget.setCaption("Qt");
  EXPECT_TRUE(finished.wait(2000));
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(WidgetTest, DeletedSignLeavesNoTimerBehind) {
  {
    platform::ManualScheduler scheduler;
    platform::ServiceScope<platform::Scheduler> useScheduler(&scheduler);
    auto widget = std::make_unique<tarnwick::SignWidget>();
    widget->setCaption("Scrolling on and on");
    ASSERT_GT(scheduler.RunningCount(), 0u);
    widget.reset();
    EXPECT_EQ(scheduler.RunningCount(), 0u);
    scheduler.Advance(10000);  // nothing left to fire into freed memory
  }
  auto widget = std::make_unique<tarnwick::SignWidget>();
  auto* qt = dynamic_cast<tarnwick::WidgetScheduler*>(&platform::Services::CurrentScheduler());
  ASSERT_NE(qt, nullptr);
  widget->setCaption("Scrolling on and on");
  ASSERT_GT(qt->RunningCount(), 0u);
  widget.reset();
  EXPECT_EQ(qt->RunningCount(), 0u);
  QTest::qWait(50);
}

}  // namespace
}  // namespace widgetstest
