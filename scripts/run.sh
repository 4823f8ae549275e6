#!/usr/bin/env bash
# Builds the programs (release, no sanitizers) and runs the monitor.
# Arguments go to tarnwick. The gallery, the sign and the widgets example are
# built beside it:
#   build/release/examples/gallery/tarnwick-gallery
#   build/release/examples/sign/tarnwick-sign
#   build/release/examples/widgets/tarnwick-widgets
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF >/dev/null
cmake --build build/release --parallel "$(nproc)" --target tarnwick tarnwick-gallery tarnwick-sign tarnwick-widgets
exec build/release/programs/tarnwick "$@"
