#pragma once
// Qt timers for the server, which note whose timer fires: while a remote
// display's tick runs, that display is the server's current object, so an
// error raised in the tick reaches its client as a signal.
#include <QTimer>
#include <map>
#include <memory>

#include "platform/forms/Services.h"

namespace bus {

class BusServer;

class BusScheduler : public platform::Scheduler {
 public:
  explicit BusScheduler(BusServer& server) : server_(server) {}
  void Start(platform::Timer& timer, int intervalMs) override;
  void Stop(platform::Timer& timer) override;

 private:
  void Fire(platform::Timer& timer);

  BusServer& server_;
  std::map<platform::Timer*, std::unique_ptr<QTimer>> timers_;
};

}  // namespace bus
