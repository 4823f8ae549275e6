#include "widgets/WidgetScheduler.h"

#include "platform/forms/Timer.h"

namespace tarnwick {

void WidgetScheduler::Start(platform::Timer& timer, int intervalMs) {
  auto& slot = timers_[&timer];
  if (!slot) {
    slot = std::make_unique<QTimer>();
    platform::Timer* target = &timer;
    QObject::connect(slot.get(), &QTimer::timeout, [target] { target->Fire(); });
  }
  slot->start(intervalMs);
}

// A timer may stop itself from its own tick: the Qt timer goes once the tick has returned.
void WidgetScheduler::Stop(platform::Timer& timer) {
  auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  QTimer* qtimer = it->second.release();
  timers_.erase(it);
  qtimer->stop();
  qtimer->disconnect();
  qtimer->deleteLater();
}

void WidgetScheduler::EnsureInstalled() {
  static WidgetScheduler scheduler;
  using platform::Scheduler;
  namespace Services = platform::Services;
  // Putting the default back shows which one the default is.
  Scheduler* installed = Services::Install(static_cast<Scheduler*>(nullptr));
  Scheduler* headless = &Services::CurrentScheduler();
  Services::Install(installed == headless ? &scheduler : installed);
}

}  // namespace tarnwick
