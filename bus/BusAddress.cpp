/*
 * Finds the session bus address and vets its text before a connection is tried. The address is cut
 * at semicolons into entries and each entry at commas into pairs, and the first entry refused
 * decides the answer for the whole list. An address that could not be found arrives as an empty
 * string and is refused with its own message.
 */
#include "bus/BusAddress.h"

#include <sys/stat.h>

namespace bus {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::optional<std::string> RefuseEntry(std::string_view entry) {
  if (!StartsWith(entry, "unix:")) {
    const std::string transport(entry.substr(0, entry.find(':')));
    return "the session bus address uses the transport '" + transport +
           "'; the automation server accepts only local unix sockets (unix:path=... or unix:abstract=...)";
  }
  std::string_view rest = entry.substr(5);
  bool named = false;
  while (!rest.empty()) {
    const std::string_view pair = rest.substr(0, rest.find(','));
    // When no comma is left the pair is all of the rest, so the rest becomes empty and the loop
    // ends.
    rest = pair.size() < rest.size() ? rest.substr(pair.size() + 1) : std::string_view{};
    // A key needs at least one character after its equals sign: "path=" has size 5 and 4 + 1 is
    // not below 5, so it names nothing.
    if ((StartsWith(pair, "path=") || StartsWith(pair, "abstract=")) && pair.find('=') + 1 < pair.size()) named = true;
  }
  if (!named) return std::string("the session bus address names no socket path (unix:path=... or unix:abstract=...)");
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RefuseNonLocalAddress(std::string_view address) {
  if (address.empty()) return std::string("no session bus address (DBUS_SESSION_BUS_ADDRESS is not set)");
  while (!address.empty()) {
    const std::string_view entry = address.substr(0, address.find(';'));
    address = entry.size() < address.size() ? address.substr(entry.size() + 1) : std::string_view{};
    // A doubled semicolon leaves an empty entry, which is skipped rather than refused.
    if (entry.empty()) continue;
    if (auto refused = RefuseEntry(entry)) return refused;
  }
  return std::nullopt;
}

std::string SessionBusAddress(const char* sessionAddress, const char* runtimeDir) {
  if (sessionAddress && *sessionAddress) return sessionAddress;
  if (runtimeDir && *runtimeDir) {
    const std::string socket = std::string(runtimeDir) + "/bus";
    struct stat info {};
    if (stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) return "unix:path=" + socket;
  }
  return {};
}

}  // namespace bus
