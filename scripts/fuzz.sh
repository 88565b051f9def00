#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour
# sanitizers) in the address build of scripts/test.sh (build-asan/, which
# builds the suite beside them; here only the targets and the libraries they
# link) and runs each for the given seconds (default 60), then prints
# a table of executions, executions a second, coverage, corpus size and the
# slowest input per target, and the log tail of each target that failed.
# Exits non-zero when a target found a crash, a hang, a leak or a sanitizer
# report; the input that did it is kept in build-asan/artifacts/<target>/.
#   FUZZ_JOBS=n      targets run side by side (default 1)
#   FUZZ_TARGETS     the targets to run (default all)
#   FUZZ_TIMEOUT=s   one input running longer is a hang (default 10 times
#                    RAILVIEW_TIME_FACTOR, itself 1 by default: inputs take far
#                    longer under the sanitizers on a busy machine than they
#                    would alone; fuzz_order_path gets three times it)
#   RAILVIEW_BUILD_JOBS=n  compile jobs (default all cores)
#   RAILVIEW_BUILD_DIR=d   the build is d-asan, as for scripts/test.sh
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RAILVIEW_BUILD_DIR:-$root/build}-asan"
jobs="${FUZZ_JOBS:-1}"
timeout="${FUZZ_TIMEOUT:-$((10 * ${RAILVIEW_TIME_FACTOR:-1}))}"
# What makes one input a hang or an out-of-memory, in the runs and in the
# rerun of a failed target's input alike. A day of the order path builds two
# whole kitchens per input (settings file, database, simulated controllers),
# some seconds under the sanitizers on a busy machine: three times the limit.
limits() {
    local seconds="$timeout"
    [ "$1" = fuzz_order_path ] && seconds=$((timeout * 3))
    echo "-timeout=$seconds -rss_limit_mb=2048"
}
all_targets="fuzz_order_reader fuzz_tcp_frames fuzz_tcp_spool fuzz_controller_events fuzz_station_events
  fuzz_settings fuzz_users fuzz_language fuzz_database fuzz_filter_file fuzz_filter_text fuzz_item_setup fuzz_picture
  fuzz_order_path"
read -r -a targets <<<"$(echo ${FUZZ_TARGETS:-$all_targets})"

"$root/scripts/install-deps.sh"

"$root/scripts/configure.sh" "$build" address
cmake --build "$build" --parallel "${RAILVIEW_BUILD_JOBS:-$(nproc)}" --target fuzz_targets

export QT_QPA_PLATFORM=offscreen
# Qt's libraries are built without frame pointers: the sanitizer's fast
# unwinding takes whatever a Qt function left in that register for the next
# frame, so most allocations made in Qt record a stack never seen before. The
# store of stacks then grows without end (about a megabyte every thousand
# inputs), every allocation gets slower as it grows, and a run of a few hours
# reaches the memory limit with no fault of the program. Two frames, the
# allocator and its caller, are always read right. What a target finds is
# not changed by it, and the input of a failed target is run again with whole
# stacks for the report (full_report below).
asan_options="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-$asan_options:malloc_context_size=2}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/fuzz/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

# Seeds kept elsewhere in the tree: the test fixtures of the same inputs.
extra_seeds() {
    case "$1" in
        fuzz_settings) echo "$root/tests/fixtures/tickets/zentabo.xml" ;;
        fuzz_language) echo "$root"/tests/fixtures/language/*.xml ;;
    esac
}

# The longest input a target takes: whole database files and TCP frames
# are larger than documents.
max_len() {
    case "$1" in
        fuzz_database) echo 65536 ;;
        fuzz_tcp_frames) echo 70000 ;;
        *) echo 8192 ;;
    esac
}

# One target: the seeds are copied into a corpus of the build, which grows
# from run to run; the source tree keeps only the seeds.
run_target() {
    local target="$1"
    local corpus="$build/corpus/$target"
    local artifacts="$build/artifacts/$target"
    mkdir -p "$corpus" "$artifacts"
    cp -n "$root/tests/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
    local seed
    for seed in $(extra_seeds "$target"); do
        cp -n "$seed" "$corpus/fixture-$(basename "$seed")" 2>/dev/null || true
    done
    # -report_slow_units keeps each new slowest input above a second as
    # slow-unit-* among the artifacts; the final stats give its time.
    "$build/tests/fuzz/$target" "$corpus" \
        -max_total_time="$seconds" $(limits "$target") -report_slow_units=1 \
        -max_len="$(max_len "$target")" -print_final_stats=1 -artifact_prefix="$artifacts/" \
        >"$build/$target.log" 2>&1
}

# Inputs kept before this run belong to earlier failures; full_report takes
# only newer ones.
started="$build/.fuzz-run-started"
touch "$started"

pids=()
names=()
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
    echo "Fuzzing $target for $seconds s"
    run_target "$target" &
    pids+=($!)
    names+=("$target")
done

failed=0
results=()
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then results+=(ok); else results+=(FAILED); failed=1; fi
done

# A figure from a target's log, or "-" when the log has none (a target that
# died before its first report); never fails, so every target gets its row.
final_stat() { grep -o "stat::$2: *[0-9]*" "$1" 2>/dev/null | grep -o '[0-9]*$' | tail -1 || true; }
last_progress() { grep -E '^#[0-9]+.*cov: ' "$1" 2>/dev/null | tail -1 || true; }
field() { grep -o "$1: [0-9]*" <<<"$2" | grep -o '[0-9]*$' || true; }
or_dash() { if [ -n "$1" ]; then echo "$1"; else echo -; fi; }

printf '\n%-24s %8s %12s %8s %8s %8s %8s %8s %s\n' \
    target seconds executions exec/s coverage features corpus slowest result
for i in "${!names[@]}"; do
    target="${names[$i]}"
    log="$build/$target.log"
    last="$(last_progress "$log")"
    execs="$(or_dash "$(final_stat "$log" number_of_executed_units)")"
    rate="$(or_dash "$(final_stat "$log" average_exec_per_sec)")"
    slowest="$(final_stat "$log" slowest_unit_time_sec)"
    printf '%-24s %8s %12s %8s %8s %8s %8s %8s %s\n' "$target" "$seconds" "$execs" "$rate" \
        "$(or_dash "$(field cov "$last")")" "$(or_dash "$(field ft "$last")")" \
        "$(or_dash "$(field corp "$last")")" "$(or_dash "${slowest:+${slowest}s}")" "${results[$i]}"
done

# The newest input a failed target kept in this run, run again alone with the
# sanitizer's whole allocation and free stacks; its report goes to
# <target>.report.log.
full_report() {
    local target="$1" input
    input="$(find "$build/artifacts/$target" -maxdepth 1 -newer "$started" \
        \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) \
        -printf '%T@ %p\n' 2>/dev/null | sort -rn | head -1 | cut -d' ' -f2- || true)"
    [ -n "$input" ] || return 0
    echo
    echo "==== $target: $input run again with whole stacks ($build/$target.report.log)"
    ASAN_OPTIONS="$asan_options" "$build/tests/fuzz/$target" $(limits "$target") "$input" \
        >"$build/$target.report.log" 2>&1 || true
    tail -60 "$build/$target.report.log" || true
}

if [ "$failed" -ne 0 ]; then
    for i in "${!names[@]}"; do
        if [ "${results[$i]}" = FAILED ]; then
            echo
            echo "==== ${names[$i]}: last lines of $build/${names[$i]}.log"
            tail -40 "$build/${names[$i]}.log" || true
            full_report "${names[$i]}"
        fi
    done
    exit 1
fi
