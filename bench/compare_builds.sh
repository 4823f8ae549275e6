#!/usr/bin/env bash
# Runs every benchmark program of two Release builds side by side, before and
# after taking turns (the order flips each round), so both see the same load,
# and writes each run's JSON into OUT_DIR; bench/compare_summary.py prints the
# medians and ratios.
#   bench/compare_builds.sh BEFORE_BUILD AFTER_BUILD OUT_DIR [ROUNDS]
set -euo pipefail
before=$(cd "${1:?usage: $0 BEFORE_BUILD AFTER_BUILD OUT_DIR [ROUNDS]}" && pwd)
after=$(cd "${2:?}" && pwd)
out=${3:?}
rounds=${4:-2}
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen

# Each program with the options its section of README.md gives.
declare -A options=(
  [lcd]="--benchmark_repetitions=5"
  [msgdisplay]="--benchmark_repetitions=5"
  [raster]="--benchmark_repetitions=10 --benchmark_enable_random_interleaving=true"
  [widgets]="--benchmark_repetitions=10"
  [effects3d]="--benchmark_repetitions=5"
  [record]="--benchmark_repetitions=5"
  [monitor]="--benchmark_repetitions=5"
  [bus]="--benchmark_repetitions=5 --benchmark_min_time=1 --benchmark_enable_random_interleaving=true"
)
programs=(lcd msgdisplay raster widgets effects3d record monitor bus)

for round in $(seq 1 "$rounds"); do
  if ((round % 2)); then sides=(before after); else sides=(after before); fi
  for program in "${programs[@]}"; do
    for side in "${sides[@]}"; do
      build=$before
      [ "$side" = after ] && build=$after
      echo "round $round: $program $side ($(cut -d' ' -f1-3 /proc/loadavg))" >&2
      # shellcheck disable=SC2086
      "$build/bench/$program/${program}_bench" ${options[$program]} --benchmark_report_aggregates_only=true \
        --benchmark_out="$out/$program-$side-$round.json" --benchmark_out_format=json >/dev/null
    done
  done
done
