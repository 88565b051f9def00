#!/usr/bin/env bash
# Builds the Release copy of railview and the load test, then runs the load
# test: railview in a temporary folder, the simulated controllers and the
# order sender in the load test's own process. Options go to the load test
# (--stations, --rates, --seconds, --isolated, --idle, --format, --screen,
# --kitchen, --statistics, --keep).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RAILVIEW_RELEASE_DIR:-$root/build-release}"
jobs="${RAILVIEW_JOBS:-$(nproc)}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAILVIEW_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$jobs" --target railview loadtest
"$build/tools/loadtest/loadtest" --program "$build/app/railview" "$@"
