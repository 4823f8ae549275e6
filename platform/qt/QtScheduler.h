#pragma once
// Timers on Qt's event loop. Layers that run the display classes inside a Qt
// program (the desktop, the bus server, widgets) share this one scheduler;
// a layer that must know whose timer fires overrides Fire.
#include <QTimer>
#include <cstddef>
#include <map>
#include <memory>

#include "platform/forms/Services.h"

namespace platform {

class QtScheduler : public Scheduler {
 public:
  void Start(Timer& timer, int intervalMs) override;
  void Stop(Timer& timer) override;
  std::size_t RunningCount() const { return timers_.size(); }

 protected:
  // Runs one tick of the timer; the default simply fires it.
  virtual void Fire(Timer& timer);

 private:
  std::map<Timer*, std::unique_ptr<QTimer>> timers_;
};

}  // namespace platform
