#!/usr/bin/env bash
# Start-up alone, many times: time to the first mapped top-level window
# (bench/monitor/first_map) of tarnwick compact and full and the bare Qt clock,
# interleaved round by round on an Xvfb of its own, each program killed once
# it has mapped. Prints per program the median, the quartiles and the extremes
# in ms and the median's ratio to the clock's; side_by_side.sh's first map is
# one start per round, too few to tell a change of a few percent from noise.
#
# Usage: bench/monitor/first_map_runs.sh BUILD_DIR [ROUNDS] [OTHER_TARNWICK ...]
#   BUILD_DIR: a Release build with -DTARNWICK_BENCH=ON.
#   ROUNDS: default 20.
#   OTHER_TARNWICK: further tarnwick programs (another build's, to compare a
#   change with what it replaces), measured in the same rounds.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [ROUNDS] [OTHER_TARNWICK ...]}" && pwd)
rounds=${2:-20}
shift $(($# < 2 ? $# : 2))
programs=("$build/programs/tarnwick" "$@")

"$root/scripts/ensure-deps.sh" xvfb libxcb1-dev
for program in "${programs[@]}" "$build/bench/monitor/baseline_clock" "$build/bench/monitor/first_map"; do
  [ -x "$program" ] || { echo "missing $program: build $build with -DTARNWICK_BENCH=ON" >&2; exit 1; }
done

# A scratch folder and a display of their own ($work, DISPLAY), ended at exit.
source "$root/bench/monitor/private_display.sh"
mkdir -p "$work/home"

# One start: label, then the command; appends "label<TAB>ms".
once() {
  local label=$1 pid ms
  shift
  read -r pid ms < <(HOME=$work/home "$build/bench/monitor/first_map" 30 "$@")
  kill -9 "$pid" 2>/dev/null || true
  while [ -d "/proc/$pid" ]; do sleep 0.01; done
  printf '%s\t%s\n' "$label" "$ms" >>"$work/results"
  sleep 0.2
}

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores; $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$work/results"
for round in $(seq "$rounds"); do
  for i in "${!programs[@]}"; do
    name=tarnwick
    [ "$i" -gt 0 ] && name="tarnwick($i)"
    # Fresh settings every start: the compact layout's file empty, the full one's its size.
    : >"$work/compact.ini"
    printf '[Tarnwick]\nHeight=4830\nWidth=5595\n' >"$work/full.ini"
    once "$name compact" "${programs[$i]}" --settings "$work/compact.ini"
    once "$name full" "${programs[$i]}" --settings "$work/full.ini"
  done
  once "bare Qt clock" "$build/bench/monitor/baseline_clock"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
for i in "${!programs[@]}"; do [ "$i" -gt 0 ] && echo "tarnwick($i) is ${programs[$i]}"; done

echo
echo "| program | median ms | quartiles ms | extremes ms | median / Qt clock |"
echo "|---|---|---|---|---|"
awk -F'\t' '
  function median(list, n,   sorted) { return quantile(list, n, 0.5) }
  # Linear interpolation between the order statistics.
  function quantile(list, n, q,   position, low) {
    position = 1 + (n - 1) * q; low = int(position)
    return low >= n ? list[n] : list[low] + (position - low) * (list[low + 1] - list[low])
  }
  function sort(list, n,   i, j, value) {
    for (i = 2; i <= n; i++) { value = list[i]; for (j = i - 1; j >= 1 && list[j] > value; j--) list[j + 1] = list[j]; list[j + 1] = value }
  }
  !($1 in count) { order[++names] = $1 }
  { count[$1]++; values[$1, count[$1]] = $2 }
  END {
    for (k = 1; k <= names; k++) {
      name = order[k]; n = count[name]; delete list
      for (i = 1; i <= n; i++) list[i] = values[name, i]
      sort(list, n)
      med[name] = median(list, n); q1[name] = quantile(list, n, 0.25); q3[name] = quantile(list, n, 0.75)
      lo[name] = list[1]; hi[name] = list[n]
    }
    clock = med["bare Qt clock"]
    for (k = 1; k <= names; k++) {
      name = order[k]
      printf "| %s | %.1f | %.1f-%.1f | %.1f-%.1f | %.2fx |\n", name, med[name], q1[name], q3[name], lo[name], hi[name],
        med[name] / clock
    }
  }' "$work/results"
