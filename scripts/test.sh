#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Exits non-zero when anything fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RAILVIEW_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Automoc misses a Q_OBJECT class added to a folder of an existing build;
# dropping its stamps makes it scan again (it rewrites only what changed).
find "$build" -path '*_autogen/timestamp' -delete
cmake --build "$build" --parallel "$jobs"

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$jobs" --no-tests=error
