#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz and runs them all side by side,
# SECONDS each (default 60). Fails when any target finds anything: a crash, a
# broken invariant, a sanitizer report, a leak, a hang or running out of memory.
# Usage: scripts/fuzz.sh [SECONDS]
#
# Each target grows its own corpus in build/fuzz/corpus/<target>, starting
# from the seeds in tests/fuzz/corpus/<target>, so later runs go on from where
# earlier ones stopped. Reports and findings of a run are kept in
# build/fuzz/runs/<time>/ (build/fuzz/runs/last names the newest).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS]   (whole seconds per target, default 60)" >&2
  exit 2
fi

scripts/ensure-deps.sh clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_TESTS=OFF -DTARNWICK_FUZZ=ON \
  >/dev/null
cmake --build build/fuzz --parallel "$(nproc)" --target fuzzers

root=$PWD
bin=$root/build/fuzz/tests/fuzz
targets=()
for seeds in tests/fuzz/corpus/*/; do
  targets+=("$(basename "$seeds")")
done
# The automation server's pass: a random client of the server on a private
# bus, with no corpus; it prints the seed that replays it.
targets+=(bus_server_fuzzer)

run=$root/build/fuzz/runs/$(date -u +%Y%m%dT%H%M%SZ)
mkdir -p "$run"
ln -sfn "$run" "$root/build/fuzz/runs/last"

# Targets that write files write them in a folder of this run only, in memory
# where the machine has a memory file system, so flushing costs nothing.
shared=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then shared=/dev/shm; fi
TMPDIR=$(mktemp -d "$shared/tarnwick-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/tests/fuzz/lsan-suppressions.txt
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "Fuzzing ${#targets[@]} targets side by side, ${seconds} s each; reports in $run"
pids=()
for target in "${targets[@]}"; do
  corpus=$root/build/fuzz/corpus/$target
  mkdir -p "$corpus" "$run/$target"
  # Findings land in the run's folder; the first corpus folder is the one
  # libFuzzer adds new inputs to, the seeds are only read.
  if [ "$target" = bus_server_fuzzer ]; then
    (cd "$run/$target" && exec "$bin/$target" "$seconds" >"$run/$target.log" 2>&1) &
  else
    (cd "$run/$target" &&
      exec "$bin/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$run/$target/" "$corpus" "$root/tests/fuzz/corpus/$target" >"$run/$target.log" 2>&1) &
  fi
  pids+=($!)
done

failed=0
printf '%-22s %12s %8s %9s  %s\n' target inputs seconds findings status | tee "$run/summary.txt"
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  log=$run/$target.log
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  elapsed=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  findings=$(find "$run/$target" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  state=clean
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    state="FAILED (exit $status; see $log)"
    failed=1
  fi
  printf '%-22s %12s %8s %9s  %s\n' "$target" "${executed:-?}" "${elapsed:-?}" "$findings" "$state" |
    tee -a "$run/summary.txt"
done

if [ "$failed" -ne 0 ]; then
  echo "A target found something. Each finding is an input file in $run/<target>/;" >&2
  echo "replay one with: build/fuzz/tests/fuzz/<target> <file>. Once fixed, keep the input in" >&2
  echo "tests/fuzz/corpus/<target>/ so the test suite replays it." >&2
  exit 1
fi
