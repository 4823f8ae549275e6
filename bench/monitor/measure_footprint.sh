#!/usr/bin/env bash
# Measures the monitor against the baseline clock under Xvfb, in one run:
# time from start to the first mapped window, CPU time of all its threads over
# the 50 s from 10 s to 60 s, and proportional resident memory (Pss) at 60 s.
# Usage: bench/monitor/measure_footprint.sh BUILD_DIR   (a Release build with -DTARNWICK_BENCH=ON)
# Needs: xvfb, xdotool.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
display=:77
Xvfb $display -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display
settings=$(mktemp -d)

# CPU time of every thread of the process, in nanoseconds (the scheduler's own
# count: finer than the 10 ms ticks of utime + stime).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{sum += $1} END {print sum}'; }
pss_kib() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup"; }

measure() {  # name, window title, command...
  local name=$1 title=$2; shift 2
  local start end pid
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  xdotool search --sync --onlyvisible --name "$title" >/dev/null
  end=$(date +%s.%N)
  sleep 10
  local cpu10; cpu10=$(cpu_ns $pid)
  sleep 50
  local cpu60; cpu60=$(cpu_ns $pid)
  local pss; pss=$(pss_kib $pid)
  kill $pid
  wait $pid 2>/dev/null || true
  printf '%-10s start-to-window %6.3f s   cpu 10-60 s %6.3f s (%.3f %% of a core)   Pss %6d KiB\n' \
    "$name" "$(echo "$end - $start" | bc)" "$(echo "($cpu60 - $cpu10) / 1000000000" | bc -l)" \
    "$(echo "($cpu60 - $cpu10) / 1000000000 / 50 * 100" | bc -l)" "$pss"
}

measure baseline "Baseline clock" "$build/bench/monitor/baseline_clock"
measure tarnwick "Tarnwick 95" "$build/app/tarnwick" --settings "$settings/Tarnwick.ini"
rm -rf "$settings"
