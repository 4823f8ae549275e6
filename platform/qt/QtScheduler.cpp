#include "platform/qt/QtScheduler.h"

#include "platform/forms/Timer.h"
#include "platform/qt/FormWindow.h"

namespace platform {

void QtScheduler::Start(Timer& timer, int intervalMs) {
  auto& slot = timers_[&timer];
  if (!slot) {
    slot = std::make_unique<QTimer>();
    Timer* target = &timer;
    QObject::connect(slot.get(), &QTimer::timeout, [this, target] {
      const FormWindow::SendAtEnd sendAtEnd;
      Fire(*target);
    });
  }
  slot->start(intervalMs);
}

// A timer may stop itself from its own tick: the Qt timer goes once the tick has returned.
void QtScheduler::Stop(Timer& timer) {
  auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  QTimer* qtimer = it->second.release();
  timers_.erase(it);
  qtimer->stop();
  qtimer->disconnect();
  qtimer->deleteLater();
}

void QtScheduler::Fire(Timer& timer) { timer.Fire(); }

}  // namespace platform
