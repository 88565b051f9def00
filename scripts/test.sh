#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Exits non-zero when anything fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RAILVIEW_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"

# Includes keep to the layering; the self-test shows the check still bites.
"$root/scripts/check-includes.sh"
"$root/scripts/check-includes.sh" --self-test

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Automoc misses a Q_OBJECT class added to a folder of an existing build;
# dropping its stamps makes it scan again (it rewrites only what changed).
find "$build" -path '*_autogen/timestamp' -delete
cmake --build "$build" --parallel "$jobs"

export QT_QPA_PLATFORM=offscreen
(cd "$build" && ctest --output-on-failure --parallel "$jobs" --no-tests=error)

# The concurrency tests again under the thread sanitizer (a reported race
# fails the test), then the suites below under the address and
# undefined-behaviour sanitizers.
tsan="$build-tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAILVIEW_SANITIZE=thread
find "$tsan" -path '*_autogen/timestamp' -delete
cmake --build "$tsan" --parallel "$jobs" --target test_orders test_stations test_stationusers
(cd "$tsan" && ctest --output-on-failure --parallel "$jobs" --no-tests=error \
    -L '^test_(orders|stations|stationusers)$' -R Concurrency)

# The address sanitizer runs the suites of the code that parses outside
# input or handles bytes itself; the dialogs' suites add nothing under it.
asan_suites=(test_platform test_common test_orders test_orderdb test_exchange test_stations test_stationusers test_screen test_vxsim)
asan="$build-asan"
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAILVIEW_SANITIZE=address
find "$asan" -path '*_autogen/timestamp' -delete
cmake --build "$asan" --parallel "$jobs" --target "${asan_suites[@]}"
(cd "$asan" && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --output-on-failure --parallel "$jobs" --no-tests=error \
    -L "^($(IFS='|'; echo "${asan_suites[*]}"))\$")
# The monitor against the simulator: a station deleted while its screen
# is shown must leave nothing behind that is used after it is freed.
cmake --build "$asan" --parallel "$jobs" --target test_mainpages
(cd "$asan" && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure --parallel "$jobs" --no-tests=error \
    -L '^test_mainpages$' -R VxSpectorSimulator)

# Every fuzz target for a short run, so none of them rots between long runs
# (scripts/fuzz.sh 600 for those).
RAILVIEW_BUILD_JOBS="$jobs" "$root/scripts/fuzz.sh" 20
