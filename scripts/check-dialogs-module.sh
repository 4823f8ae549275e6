#!/usr/bin/env bash
# Checks that an installed tarnwick loads Qt Widgets only with the module of
# its colour and font dialogs: the program does not need libQt6Widgets;
# `tarnwick --automation --no-window`, started on a private session bus
# without a display, takes its name there without Qt Widgets mapped, and
# with --allow-dialogs with MODULE and Qt Widgets mapped. Nothing touches the
# user's session bus.
# Usage: scripts/check-dialogs-module.sh PROGRAM MODULE
set -euo pipefail
program=$1 module=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/private-bus-config.sh" "$work" >"$work/bus.conf"
# serve ARGUMENT...: starts the server with them, waits for its name on the
# bus and prints the libraries it has mapped; then ends it.
serve() {
  local pid status=0
  "$PROGRAM" --automation --no-window "$@" &
  pid=$!
  for _ in $(seq 100); do
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner org.tarnwick.Tarnwick95 2>/dev/null | grep -q true && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    awk '$6 ~ /^\// {print $6}' "/proc/$pid/maps" | sort -u
    kill "$pid"
  else
    echo "the server ended before it took its name"
    status=1
  fi
  wait "$pid" 2>/dev/null || true
  return $status
}
dialogs() {
  local mapped
  mapped=$(serve) || { echo "$mapped"; return 1; }
  if grep '/libQt6Widgets\.so' <<<"$mapped"; then echo "without --allow-dialogs Qt Widgets is mapped"; return 1; fi
  mapped=$(serve --allow-dialogs) || { echo "$mapped"; return 1; }
  grep -qx "$MODULE" <<<"$mapped" || { echo "with --allow-dialogs $MODULE is not mapped"; return 1; }
  grep -q '/libQt6Widgets\.so' <<<"$mapped" || { echo "with --allow-dialogs Qt Widgets is not mapped"; return 1; }
}
if readelf -d "$program" | grep 'NEEDED.*libQt6Widgets'; then
  echo "$program needs Qt Widgets"
  exit 1
fi
export -f serve dialogs
export PROGRAM=$program MODULE=$module
env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=offscreen \
  dbus-run-session --config-file="$work/bus.conf" -- bash -c dialogs 2> >(grep -v "Failed to set fd limit" >&2)
