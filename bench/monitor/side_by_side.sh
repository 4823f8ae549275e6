#!/usr/bin/env bash
# Measures the monitor beside other small desktop monitors, one run on its own
# Xvfb (no window manager): tarnwick in its compact and full layouts, a bare
# toolkit clock (baseline_clock), conky, gkrellm at 1 Hz and xosview.
# Each program runs alone for 60 s, in two interleaved rounds; per program:
#   first map   time from start to its first mapped top-level window (the root
#               is watched for MapNotify before the program starts)
#   CPU         all threads, from the scheduler's own counts, 10 s to 60 s
#   Pss_Anon, Rss   from smaps_rollup at 60 s
#   cs/s        voluntary context switches of all threads per second, 10-60 s
#   X CPU       the X server's own CPU over the same 50 s
# Every program gets a throw-away HOME; tarnwick a throw-away settings file.
#
# Usage: bench/monitor/side_by_side.sh BUILD_DIR
#   BUILD_DIR: a Release build with -DTARNWICK_BENCH=ON.
#   ROUNDS=N (default 2) and ONLY="name ..." (a subset of the names in the
#   table) are for quick checks; figures for the README use the defaults.
#   BEFORE=PROGRAM (a tarnwick of another build) adds "before compact" and
#   "before full", run in the same rounds, to compare two builds side by side.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
rounds=${ROUNDS:-2}
only=${ONLY:-}
before=${BEFORE:-}

"$root/scripts/ensure-deps.sh" xvfb x11-utils xdotool libxcb1-dev bc conky-std gkrellm xosview heaptrack
for program in "$build/programs/tarnwick" "$build/bench/monitor/baseline_clock" "$build/bench/monitor/first_map"; do
  [ -x "$program" ] || { echo "missing $program: build $build with -DTARNWICK_BENCH=ON" >&2; exit 1; }
done

# A scratch folder and a display of their own ($work, DISPLAY), ended at exit.
source "$root/bench/monitor/private_display.sh"

# The peers' set-ups, each in its own HOME.
mkdir -p "$work/home-conky" "$work/home-gkrellm/.gkrellm2" "$work/home-xosview" "$work/home-tarnwick" \
  "$work/home-qtclock"
cat >"$work/home-conky/conky.conf" <<'EOF'
conky.config = {
  out_to_x = true, out_to_console = false, own_window = true, own_window_type = 'normal',
  own_window_title = 'conky', update_interval = 1, double_buffer = true, use_xft = false,
  background = false, total_run_times = 0, minimum_width = 200,
};
conky.text = [[
${time %H:%M:%S}
RAM: $mem / $memmax ($memperc%)
Swap: $swap / $swapmax ($swapperc%)
]];
EOF
echo "update_HZ 1" >"$work/home-gkrellm/.gkrellm2/user-config"
names=("tarnwick compact" "tarnwick full" "bare Qt clock" conky gkrellm xosview)
[ -z "$before" ] || names=("before compact" "before full" "${names[@]}")
available() {
  case $1 in
    conky | gkrellm | xosview) command -v "$1" >/dev/null ;;
    *) true ;;
  esac
}

now() { date +%s.%N; }
sleep_until() { local left; left=$(echo "$1 - $(now)" | bc -l); [ "${left:0:1}" = "-" ] || sleep "$left"; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%d\n", sum}'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {sum += $2} END {printf "%d\n", sum}'; }
rollup_kib() { awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/smaps_rollup"; }
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do [ -d "/proc/$1" ] || return 0; sleep 0.1; done
  kill -9 "$1" 2>/dev/null || true
}

measure() {  # round, name: appends one line of figures to $work/results
  local round=$1 name=$2 start pid map
  start=$(now)
  read -r pid map < <(start_program "$name")
  sleep_until "$(echo "$start + 10" | bc -l)"
  local cpu10 cs10 x10 cpu60 cs60 x60 anon rss
  cpu10=$(cpu_ns "$pid"); cs10=$(switches "$pid"); x10=$(cpu_ns "$xvfb")
  sleep_until "$(echo "$start + 60" | bc -l)"
  cpu60=$(cpu_ns "$pid"); cs60=$(switches "$pid"); x60=$(cpu_ns "$xvfb")
  anon=$(rollup_kib "$pid" Pss_Anon); rss=$(rollup_kib "$pid" Rss)
  stop "$pid"
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$round" "$name" \
    "$(echo "($cpu60 - $cpu10) / 50 / 10000000" | bc -l)" "$(echo "$anon / 1024" | bc -l)" \
    "$(echo "$rss / 1024" | bc -l)" "$(echo "($cs60 - $cs10) / 50" | bc -l)" "$map" \
    "$(echo "($x60 - $x10) / 50 / 10000000" | bc -l)" >>"$work/results"
}
# Starts the program through first_map, which prints its pid and first-map time.
first="$build/bench/monitor/first_map"
start_program() {
  local name=$1
  # Fresh settings every start: a run's stop saves the window's place into
  # the file, which the next round would otherwise start from.
  : >"$work/compact.ini"
  printf '[Tarnwick]\nHeight=4830\nWidth=5595\n' >"$work/full.ini"
  case $name in
    "tarnwick compact") HOME=$work/home-tarnwick "$first" 30 "$build/programs/tarnwick" --settings "$work/compact.ini" ;;
    "tarnwick full") HOME=$work/home-tarnwick "$first" 30 "$build/programs/tarnwick" --settings "$work/full.ini" ;;
    "before compact") HOME=$work/home-tarnwick "$first" 30 "$before" --settings "$work/compact.ini" ;;
    "before full") HOME=$work/home-tarnwick "$first" 30 "$before" --settings "$work/full.ini" ;;
    "bare Qt clock") HOME=$work/home-qtclock "$first" 30 "$build/bench/monitor/baseline_clock" ;;
    conky) HOME=$work/home-conky "$first" 30 conky -c "$work/home-conky/conky.conf" ;;
    gkrellm) HOME=$work/home-gkrellm "$first" 30 gkrellm ;;
    xosview) HOME=$work/home-xosview "$first" 30 xosview ;;
  esac
}

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores; $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$work/results"
for round in $(seq "$rounds"); do
  for name in "${names[@]}"; do
    if [ -n "$only" ] && [[ " $only " != *" $name "* ]]; then continue; fi
    available "$name" || { [ "$round" = 1 ] && echo "($name is not installed: left out)"; continue; }
    echo "round $round: $name" >&2
    measure "$round" "$name"
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# The table: each figure as the range over the rounds; then each program's
# ratios to conky and to the bare Qt clock, taken within each round.
awk -F'\t' -v order="$(printf '%s\n' "${names[@]}")" '
  # "low to high" at the given precision, one figure when both print alike.
  function range(a, b, digits,   low, high) {
    low = sprintf("%." digits "f", (a < b ? a : b)); high = sprintf("%." digits "f", (a < b ? b : a))
    if (b == "" || low == high) return low
    return low " to " high
  }
  function add(key, value) {
    if (!(key in lo) || value < lo[key]) lo[key] = value
    if (!(key in hi) || value > hi[key]) hi[key] = value
  }
  {
    seen[$2] = 1; cpu[$1, $2] = $3; rounds[$1] = 1
    add($2 SUBSEP "cpu", $3); add($2 SUBSEP "anon", $4); add($2 SUBSEP "rss", $5)
    add($2 SUBSEP "cs", $6); add($2 SUBSEP "map", $7); add($2 SUBSEP "x", $8)
    anon[$1, $2] = $4; cs[$1, $2] = $6; map[$1, $2] = $7
  }
  END {
    n = split(order, names, "\n")
    print ""
    print "| program | CPU % of a core | Pss_Anon MiB | Rss MiB | voluntary switches/s | first map ms | X server CPU % |"
    print "|---|---|---|---|---|---|---|"
    for (i = 1; i <= n; i++) {
      p = names[i]; if (!(p in seen)) continue
      printf "| %s | %s | %s | %s | %s | %s | %s |\n", p, range(lo[p, "cpu"], hi[p, "cpu"], 3),
        range(lo[p, "anon"], hi[p, "anon"], 1), range(lo[p, "rss"], hi[p, "rss"], 1),
        range(lo[p, "cs"], hi[p, "cs"], 2), range(lo[p, "map"], hi[p, "map"], 0), range(lo[p, "x"], hi[p, "x"], 3)
    }
    print ""
    print "| program | CPU / conky | CPU / Qt clock | Pss_Anon - Qt clock MiB | first map / Qt clock |"
    print "|---|---|---|---|---|"
    for (i = 1; i <= n; i++) {
      p = names[i]; if (!(p in seen)) continue
      delete rl; delete rh
      for (r in rounds) {
        if (("conky" in seen) && cpu[r, "conky"] > 0) { v = cpu[r, p] / cpu[r, "conky"]; k = "c" }
        else { v = ""; k = "" }
        if (k != "") { if (!("c" in rl) || v < rl["c"]) rl["c"] = v; if (!("c" in rh) || v > rh["c"]) rh["c"] = v }
        q = "bare Qt clock"
        if ((q in seen) && cpu[r, q] > 0) {
          v = cpu[r, p] / cpu[r, q]; if (!("q" in rl) || v < rl["q"]) rl["q"] = v; if (!("q" in rh) || v > rh["q"]) rh["q"] = v
          v = anon[r, p] - anon[r, q]; if (!("a" in rl) || v < rl["a"]) rl["a"] = v; if (!("a" in rh) || v > rh["a"]) rh["a"] = v
          if (map[r, q] > 0) { v = map[r, p] / map[r, q]; if (!("m" in rl) || v < rl["m"]) rl["m"] = v; if (!("m" in rh) || v > rh["m"]) rh["m"] = v }
        }
      }
      printf "| %s | %s | %s | %s | %s |\n", p,
        ("c" in rl) ? range(rl["c"], rh["c"], 2) "x" : "-", ("q" in rl) ? range(rl["q"], rh["q"], 2) "x" : "-",
        ("a" in rl) ? range(rl["a"], rh["a"], 2) : "-", ("m" in rl) ? range(rl["m"], rh["m"], 2) "x" : "-"
    }
  }' "$work/results"
