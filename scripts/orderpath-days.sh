#!/usr/bin/env bash
# Runs generated days of the order path on every core: a kitchen passing
# untouched stations by against one where every station takes every step,
# compared after every step. Each day that parts is printed shrunk to the
# fewest steps that still part it.
#
#   scripts/orderpath-days.sh [FIRST_SEED [DAYS [STEPS [JOBS]]]]
#
# Defaults: seeds from 1000, 2000 days of 250 steps, one job a core. Builds
# the plain build in build/ (RAILVIEW_BUILD_DIR) first. Exits non-zero when
# any day parted; the output of each job is kept in the build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
first="${1:-1000}"
days="${2:-2000}"
steps="${3:-250}"
jobs="${4:-$(nproc)}"
build="${RAILVIEW_BUILD_DIR:-$root/build}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$jobs" --target orderpath_days

out="$build/orderpath-days"
rm -rf "$out"
mkdir -p "$out"
per=$(( (days + jobs - 1) / jobs ))
pids=()
for ((j = 0; j < jobs; ++j)); do
    start=$(( first + j * per ))
    count=$(( per < first + days - start ? per : first + days - start ))
    [ "$count" -gt 0 ] || break
    QT_QPA_PLATFORM=offscreen "$build/tests/orderpath/days/orderpath_days" \
        --first "$start" --count "$count" --steps "$steps" >"$out/job-$j.txt" 2>"$out/job-$j.log" &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
# Every parting day, shrunk, then the count.
awk '/PARTED/ { show = 1 } /: equal$/ { show = 0 } / days parted$/ { show = 0 } show' "$out"/job-*.txt
# grep -c exits 1 where it counts none: no day parted.
parted=$({ grep -c 'PARTED' "$out"/job-*.txt || true; } | awk -F: '{ n += $2 } END { print n + 0 }')
echo "$parted of $days days of $steps steps parted (seeds $first to $(( first + days - 1 )))"
[ "$failed" -eq 0 ] && [ "$parted" -eq 0 ]
