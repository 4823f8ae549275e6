#pragma once
// Where the server's uncaught errors (those of timer ticks) go: to standard
// error, and as the signal AutomationError(number, source, description) from
// the remote display whose tick raised it; an in-process one is also shown
// in a message box that does not stop the server.
#include "platform/forms/Services.h"

namespace bus {

class BusServer;

class BusErrorReporter : public platform::ErrorReporter {
 public:
  BusErrorReporter(BusServer& server, platform::MessageBoxService& boxes) : server_(server), boxes_(boxes) {}
  void Report(const automation::AutomationError& error) override;

 private:
  BusServer& server_;
  platform::MessageBoxService& boxes_;
};

}  // namespace bus
