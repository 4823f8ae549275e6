#pragma once
// Qt timers for the server, which note whose timer fires: while a remote
// display's tick runs, that display is the server's current object, so an
// error raised in the tick reaches its client as a signal.
#include "platform/qt/QtScheduler.h"

namespace bus {

class BusServer;

class BusScheduler : public platform::QtScheduler {
 public:
  explicit BusScheduler(BusServer& server) : server_(server) {}

 protected:
  void Fire(platform::Timer& timer) override;

 private:
  BusServer& server_;
};

}  // namespace bus
