#!/usr/bin/env bash
# Builds the benchmark in a Release build folder of its own and runs it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RAILVIEW_BENCH_BUILD_DIR:-$root/build-release}"
jobs="${RAILVIEW_JOBS:-$(nproc)}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAILVIEW_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$jobs" --target railview_bench railview
"$build/tools/bench/railview_bench" --railview "$build/app/railview"
