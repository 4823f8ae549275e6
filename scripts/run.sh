#!/usr/bin/env bash
# Builds the monitor (release, no sanitizers) and runs it. Arguments go to tarnwick.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF >/dev/null
cmake --build build/release --parallel "$(nproc)" --target tarnwick
exec build/release/app/tarnwick "$@"
