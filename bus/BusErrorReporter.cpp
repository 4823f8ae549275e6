/*
 * Sends an error raised while a remote object is current to standard error and to that object's
 * client as a signal; an error from in-process code goes to the message box service.
 */
#include "bus/BusErrorReporter.h"

#include <iostream>
#include <string>

#include "bus/BusServer.h"

namespace bus {

void BusErrorReporter::Report(const automation::AutomationError& error) {
  if (const ExportedObject* source = server_.CurrentRemote()) {
    std::cerr << "Run-time error " << error.Number() << " (" << error.Source() << ") in " << source->path << ": "
              << error.Description() << std::endl;
    server_.EmitSignal(*source, kDispatchInterface, kAutomationErrorSignal,
                       {error.Number(), QString::fromStdString(error.Source()), QString::fromStdString(error.Description())});
    return;
  }
  // No remote object is current here, so Show emits no signal of its own.
  boxes_.Show("Run-time error '" + std::to_string(error.Number()) + "':\n\n" + error.Description(),
              platform::MsgBoxFlags::kCritical, error.Source());
}

}  // namespace bus
