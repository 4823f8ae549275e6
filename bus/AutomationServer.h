#pragma once
// The program as an automation server on the D-Bus session bus: it publishes
// the display classes under org.tarnwick.Tarnwick95 for other programs. No Qt
// in this header, so the program's start-up can call it.
#include <functional>
#include <memory>

namespace platform {
class Form;
}

namespace bus {

struct ServerOptions {
  bool allowDialogs = false;  // let remote calls open the modal colour and font dialogs
  // Opens the program's own window beside the server, or nothing (nullptr).
  std::function<std::shared_ptr<platform::Form>()> openWindow;
};

// Connects to the session bus (local sockets only), claims the name, serves
// until the system ends (App::End, a signal, the bus going away) and returns
// the exit status: 1 when the bus cannot be used or another server holds the
// name, 2 when the window wants a display there is not (said on standard error).
int RunAutomationServer(const ServerOptions& options);

}  // namespace bus
