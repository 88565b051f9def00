#!/usr/bin/env bash
# Pictures of every page of the station settings sheet (each user tab),
# every dialog of the settings library and every page and dialog of the
# main program, rendered offscreen on a sample settings folder with two
# stations, one PNG per page named after it, into the folder given
# (default: a new temporary folder). The count is printed at the end.
#
#   scripts/screens.sh [output-folder]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RAILVIEW_BUILD_DIR:-$root/build}"
jobs="${RAILVIEW_JOBS:-$(nproc)}"
out="${1:-$(mktemp -d -t railview-screens.XXXXXX)}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --parallel "$jobs" --target screens

# The same pictures on every machine: no desktop, no user style.
QT_QPA_PLATFORM=offscreen "$build/tools/screens/screens" "$out"
