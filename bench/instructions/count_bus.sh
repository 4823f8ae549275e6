#!/usr/bin/env bash
# Instructions the automation server spends per call, counted by callgrind,
# for one build or two side by side: a Caption set on a CLCD of a hosted form
# and an Introspect of that object, all that handleMessage does (admission,
# dispatch, drawing, the reply sent). One client connection makes every call,
# on a private dbus-daemon.
#   bench/instructions/count_bus.sh BUILD_DIR [OTHER_BUILD_DIR]
set -euo pipefail
calls=${CALLS:-200}
builds=()
for dir in "$@"; do builds+=("$(cd "$dir" && pwd)"); done
((${#builds[@]})) || { echo "usage: $0 BUILD_DIR [OTHER_BUILD_DIR]" >&2; exit 2; }
"$(dirname "$0")/../../scripts/ensure-deps.sh" bench
work=$(mktemp -d)
daemon=
cleanup() {
  [ -n "$daemon" ] && kill "$daemon" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

dbus-daemon --session --nofork --address="unix:path=$work/bus" --print-address=1 >"$work/address" 2>"$work/daemon.log" &
daemon=$!
for _ in $(seq 100); do [ -s "$work/address" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus QT_QPA_PLATFORM=offscreen
unset DISPLAY

cat >"$work/client.py" <<'PY'
import sys, time, dbus
member, calls = sys.argv[1], int(sys.argv[2])
bus = dbus.SessionBus()
service, root = "org.tarnwick.Tarnwick95", "/org/tarnwick/Tarnwick95"
for _ in range(600):  # the server starts slowly under callgrind
    if bus.name_has_owner(service):
        break
    time.sleep(0.1)
def call(path, interface, name, *args):
    return bus.get_object(service, path, introspect=False).get_dbus_method(name, interface)(*args, timeout=120)
factory = service + ".Factory"
form = call(root, factory, "CreateForm", False)
box = call(form, service + ".HostedForm", "AddControl", "PictureBox", "picClock")
lcd = call(root, factory, "CreateObject", "Tarnwick.CLCD", False)
props = "org.freedesktop.DBus.Properties"
call(lcd, props, "Set", service + "._CLCD", "Container", dbus.ObjectPath(box, variant_level=1))
for i in range(calls):
    if member == "Caption":
        call(lcd, props, "Set", service + "._CLCD", "Caption", dbus.String("12:34:5%d" % (i % 2), variant_level=1))
    else:
        call(lcd, "org.freedesktop.DBus.Introspectable", "Introspect")
PY

# Each build's program runs from a path of the same length, which the
# counts of the text engine's work depend on.
for i in "${!builds[@]}"; do
  mkdir "$work/$i"
  program=${builds[$i]}/programs/tarnwick
  [ -x "$program" ] || program=${builds[$i]}/app/tarnwick  # where builds of the past put it
  cp "$program" "$work/$i/tarnwick"
done

run() {  # index member function calls: the instructions counted
  local out=$work/callgrind.out program=$work/$1/tarnwick
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$3" --callgrind-out-file="$out" \
    "$program" --automation --no-window >/dev/null 2>"$work/log" &
  local server=$!
  /usr/bin/python3 "$work/client.py" "$2" "$4"
  kill -TERM "$server"
  wait "$server" || { cat "$work/log" >&2; exit 1; }
  awk '/^(summary|totals):/ { print $2; exit }' "$out"
}

# The set-up's calls (the form, the box, the object) count in both runs, so
# the difference of a run of 2N calls and one of N is N calls alone.
count() {  # build member function: instructions per call
  local once twice
  once=$(run "$1" "$2" "$3" "$calls")
  twice=$(run "$1" "$2" "$3" "$((2 * calls))")
  awk -v a="$once" -v b="$twice" -v n="$calls" 'BEGIN { printf "%.0f", (b - a) / n }'
}

for i in "${!builds[@]}"; do echo "build $((i + 1)): ${builds[$i]}"; done
for row in "Caption:bus::BusServer::handleMessage*" "Introspect:bus::BusServer::handleMessage*"; do
  member=${row%%:*} function=${row#*:}
  figures=()
  for i in "${!builds[@]}"; do figures+=("$(count "$i" "$member" "$function")"); done
  printf '%-12s' "$member"
  printf ' %12s' "${figures[@]}"
  ((${#builds[@]} == 2)) && awk -v a="${figures[0]}" -v b="${figures[1]}" 'BEGIN { printf " %7.3fx", b / a }'
  echo
done
