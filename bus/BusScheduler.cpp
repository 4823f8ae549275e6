#include "bus/BusScheduler.h"

#include "bus/BusServer.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"

namespace bus {

void BusScheduler::Start(platform::Timer& timer, int intervalMs) {
  auto& slot = timers_[&timer];
  if (!slot) {
    slot = std::make_unique<QTimer>();
    platform::Timer* target = &timer;
    QObject::connect(slot.get(), &QTimer::timeout, [this, target] { Fire(*target); });
  }
  slot->start(intervalMs);
}

// A timer may stop itself from its own tick: the Qt timer goes once the tick has returned.
void BusScheduler::Stop(platform::Timer& timer) {
  auto it = timers_.find(&timer);
  if (it == timers_.end()) return;
  QTimer* qtimer = it->second.release();
  timers_.erase(it);
  qtimer->stop();
  qtimer->disconnect();
  qtimer->deleteLater();
}

void BusScheduler::Fire(platform::Timer& timer) {
  const automation::Object* display = timer.Attached() ? server_.DisplayOfForm(&timer.ParentForm()) : nullptr;
  const automation::Object* previous = server_.SwapCurrent(display);
  timer.Fire();
  server_.SwapCurrent(previous);
  server_.RecordFrames();
}

}  // namespace bus
