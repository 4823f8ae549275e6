#pragma once
// Which session bus addresses the server accepts: local sockets only. An
// address is a list of transports tried in order ("unix:path=/run/...;tcp:...");
// every one must be a unix socket named by a path or an abstract name, so no
// remote peer can ever reach the objects.
#include <optional>
#include <string>
#include <string_view>

namespace bus {

// Nothing when the address is acceptable, else why it is refused.
std::optional<std::string> RefuseNonLocalAddress(std::string_view address);

// The session bus address to use: DBUS_SESSION_BUS_ADDRESS when set, else
// the socket "bus" in XDG_RUNTIME_DIR; empty when neither gives one.
std::string SessionBusAddress(const char* sessionAddress, const char* runtimeDir);

}  // namespace bus
