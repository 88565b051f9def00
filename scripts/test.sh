#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Exits non-zero when anything fails.
#
#   scripts/test.sh           every test under the address and undefined-
#                             behaviour sanitizers, the concurrency tests also
#                             under the thread sanitizer, a short run of every
#                             fuzz target
#   scripts/test.sh --quick   a plain build and the whole suite, nothing else:
#                             a first look in a fraction of the time
#
# Each test runs once: the full run compiles the suite only under the
# sanitizers, and each sanitizer build compiles only the targets it runs.
# A table of each stage's wall and CPU time ends the run.
#
# RAILVIEW_TIME_FACTOR (default 3) multiplies every time limit of the run:
# each test's own limit (300 s), the wait limit of tools/WaitLimit.h (30 s)
# and a fuzz input's (10 s). At 3 the suite holds on a machine loaded to
# five times its cores, no test above a third of its limit.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
export RAILVIEW_TIME_FACTOR="${RAILVIEW_TIME_FACTOR:-3}"
quick=0
case "${1:-}" in
    --quick) quick=1 ;;
    "") ;;
    *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

stages=()
cpu_file="$(mktemp)"
# Sets REPLY to the children's user and system seconds so far. `times` runs
# in this shell: in a subshell it would count only that subshell's children.
children_cpu() {
    times >"$cpu_file"
    REPLY="$(tail -1 "$cpu_file" | awk '{
        t = 0
        for (i = 1; i <= 2; ++i) { split($i, p, "m"); t += p[1] * 60 + p[2] }
        printf "%.1f", t }')"
}
# stage NAME COMMAND...: runs the command and keeps its times for the table,
# a failed stage's too; its failure then ends the run. The command runs in a
# subshell of its own with -e, outside any condition: there bash would ignore
# -e inside the shell functions given as commands.
stage() {
    local name="$1"; shift
    local wall0 cpu0 status
    wall0="$(date +%s.%N)"
    children_cpu; cpu0="$REPLY"
    set +e
    (set -e; "$@")
    status=$?
    set -e
    children_cpu
    stages+=("$(awk -v n="$name" -v w0="$wall0" -v w1="$(date +%s.%N)" -v c0="$cpu0" -v c1="$REPLY" \
        -v failed="$([ "$status" -eq 0 ] || echo FAILED)" \
        'BEGIN { printf "%-28s %9.1f %9.1f %s", n, (w1 - w0) / 60, (c1 - c0) / 60, failed }')")
    return "$status"
}
print_stages() {
    children_cpu
    printf '\n%-28s %9s %9s\n' stage "wall min" "CPU min"
    printf '%s\n' "${stages[@]}"
    awk -v c="$REPLY" -v s="$SECONDS" 'BEGIN { printf "%-28s %9.1f %9.1f\n", "all", s / 60, c / 60 }'
    rm -f "$cpu_file"
}
trap print_stages EXIT

# The address sanitizer keeps 256 MB of freed memory per process by default:
# a dozen test processes at once, each touching that much afresh, spent a
# busy machine's time in page faults (one large order's test ran three times
# slower beside forty others). 64 MB still holds far more than any test frees
# between a use and its free.
run_ctest() {
    local dir="$1"; shift
    (cd "$dir" && QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64}" \
        ctest --output-on-failure --parallel "$jobs" --no-tests=error "$@")
}

stage "install dependencies" "$root/scripts/install-deps.sh"

# Includes keep to the layering; the self-test shows the check still bites.
stage "include check" bash -c '"$1/scripts/check-includes.sh" && "$1/scripts/check-includes.sh" --self-test' _ "$root"

if [ "$quick" -eq 1 ]; then
    build="${RAILVIEW_BUILD_DIR:-$root/build}"
    stage "configure" "$root/scripts/configure.sh" "$build" plain
    stage "build" cmake --build "$build" --parallel "$jobs"
    stage "tests" run_ctest "$build"
    exit 0
fi

# The whole suite, the kill tests and the programs they start included,
# under the address and undefined-behaviour sanitizers, and the fuzz targets
# beside it on the same libraries.
asan="${RAILVIEW_BUILD_DIR:-$root/build}-asan"
stage "configure (address)" "$root/scripts/configure.sh" "$asan" address
stage "build (address, fuzz)" cmake --build "$asan" --parallel "$jobs"
stage "tests (address)" run_ctest "$asan"

# The concurrency tests again under the thread sanitizer (a reported race
# fails the test); that build compiles only the concurrency tests and the
# libraries they link.
tsan="${RAILVIEW_BUILD_DIR:-$root/build}-tsan"
stage "configure (thread)" "$root/scripts/configure.sh" "$tsan" thread
stage "build (thread)" cmake --build "$tsan" --parallel "$jobs" --target test_orders test_stations test_screen test_stationusers test_orderpath
stage "tests (thread)" run_ctest "$tsan" -L '^test_(orders|stations|screen|stationusers|orderpath)$' -R Concurrency

# Every fuzz target for a short run, so none of them rots between long runs
# (scripts/fuzz.sh 600 for those); the address build already holds them.
stage "fuzz targets" env RAILVIEW_BUILD_JOBS="$jobs" FUZZ_JOBS="$jobs" "$root/scripts/fuzz.sh" 20
