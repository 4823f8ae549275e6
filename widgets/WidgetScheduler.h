#pragma once
// Qt timers for the display classes inside widgets, so their ticks run in the
// host program's own event loop. Installed by the first widget only when the
// host left the headless scheduler in place: a host's own scheduler (the
// desktop's, or a test's manual one) is kept.
#include <QTimer>
#include <map>
#include <memory>

#include "platform/forms/Services.h"

namespace tarnwick {

class WidgetScheduler : public platform::Scheduler {
 public:
  void Start(platform::Timer& timer, int intervalMs) override;
  void Stop(platform::Timer& timer) override;
  std::size_t RunningCount() const { return timers_.size(); }

  // Installs the process's one WidgetScheduler unless a scheduler other than
  // the headless default is installed.
  static void EnsureInstalled();

 private:
  std::map<platform::Timer*, std::unique_ptr<QTimer>> timers_;
};

}  // namespace tarnwick
