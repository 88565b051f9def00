#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour
# sanitizers) and runs each for the given seconds (default 60), then prints
# a table of executions, coverage and corpus size per target.
# Exits non-zero when a target found a crash, a hang, a leak or a sanitizer
# report; the input that did it is kept in build-fuzz/artifacts/<target>/.
#   FUZZ_JOBS=n   targets run side by side (default 1)
#   FUZZ_TARGETS  the targets to run (default all)
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RAILVIEW_FUZZ_BUILD_DIR:-$root/build-fuzz}"
jobs="${FUZZ_JOBS:-1}"
targets=(${FUZZ_TARGETS:-fuzz_order_reader fuzz_tcp_frames fuzz_controller_events fuzz_settings fuzz_filter_file fuzz_filter_text fuzz_picture})

"$root/scripts/install-deps.sh"

# Only the fuzz targets and the libraries they link are built.
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRAILVIEW_FUZZ=ON -DRAILVIEW_BUILD_TESTS=OFF >/dev/null
find "$build" -path '*_autogen/timestamp' -delete
cmake --build "$build" --parallel "${RAILVIEW_BUILD_JOBS:-$(nproc)}" --target fuzz_targets

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

# One target: the seeds are copied into a corpus of the build, which grows
# from run to run; the source tree keeps only the seeds.
run_target() {
    local target="$1"
    local corpus="$build/corpus/$target"
    local artifacts="$build/artifacts/$target"
    mkdir -p "$corpus" "$artifacts"
    cp -n "$root/tests/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
    "$build/tests/fuzz/$target" "$corpus" \
        -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -max_len=8192 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" \
        >"$build/$target.log" 2>&1
}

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

printf '\n%-24s %8s %12s %10s %10s %8s %s\n' target seconds executions coverage features corpus result
for i in "${!names[@]}"; do
    target="${names[$i]}"
    log="$build/$target.log"
    execs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo -)"
    last="$(grep -E '^#[0-9]+' "$log" | tail -1)"
    cov="$(grep -o 'cov: [0-9]*' <<<"$last" | grep -o '[0-9]*' || echo -)"
    ft="$(grep -o 'ft: [0-9]*' <<<"$last" | grep -o '[0-9]*' || echo -)"
    corp="$(grep -o 'corp: [0-9]*' <<<"$last" | grep -o '[0-9]*' || echo -)"
    printf '%-24s %8s %12s %10s %10s %8s %s\n' "$target" "$seconds" "$execs" "$cov" "$ft" "$corp" "${results[$i]}"
done

if [ "$failed" -ne 0 ]; then
    for i in "${!names[@]}"; do
        if [ "${results[$i]}" = FAILED ]; then
            echo
            echo "==== ${names[$i]}: last lines of $build/${names[$i]}.log"
            tail -40 "$build/${names[$i]}.log"
        fi
    done
    exit 1
fi
