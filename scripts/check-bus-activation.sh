#!/usr/bin/env bash
# Checks D-Bus activation of the automation server as an install left it: a
# private session bus whose one service folder is SERVICES, a client's call
# to the factory, and the server that call started, which must be PROGRAM.
# Nothing touches the user's session bus.
# Usage: scripts/check-bus-activation.sh SERVICES PROGRAM
set -euo pipefail
services=$1 program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/private-bus-config.sh" "$work" "$services" >"$work/bus.conf"
# The client: the first call starts the server; then its process is asked of
# the bus. The server ends with the bus.
client() {
  local reply pid
  reply=$(gdbus call --session --dest org.tarnwick.Tarnwick95 --object-path /org/tarnwick/Tarnwick95 \
    --method org.tarnwick.Tarnwick95.Factory.CreateObject Tarnwick.CLCD false)
  echo "CreateObject: $reply"
  pid=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID org.tarnwick.Tarnwick95 | sed 's/.*uint32 \([0-9]*\).*/\1/')
  echo "server: $(readlink "/proc/$pid/exe")"
  [ "$(readlink "/proc/$pid/exe")" = "$1" ] && [[ $reply == *"/org/tarnwick/Tarnwick95/CLCD/"* ]]
}
export -f client
env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
  dbus-run-session --config-file="$work/bus.conf" -- bash -c 'client "$1"' client "$program" 2> >(grep -v "Failed to set fd limit" >&2)
