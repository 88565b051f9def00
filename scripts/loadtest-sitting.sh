#!/usr/bin/env bash
# Runs the load test of this tree's Release build and of another build's
# program interleaved in one sitting, the order alternating each round, and
# prints each run's p99, missing and CPU per row and build. Both programs
# run under this tree's load tool, so an older build's runs have the same
# rows and options.
#
#   scripts/loadtest-sitting.sh --base DIR [--runs N] [-- LOADTEST OPTIONS]
#
# DIR is a Release build folder (its app/railview) or the railview program
# itself; N is the runs of each build (default 4). The options after -- go
# to every run, e.g. -- --rates 10 --stations 200. Each run's whole output
# stays in the folder named at the end.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RAILVIEW_RELEASE_DIR:-$root/build-release}"
jobs="${RAILVIEW_JOBS:-$(nproc)}"

usage() {
    echo "usage: scripts/loadtest-sitting.sh --base DIR [--runs N] [-- LOADTEST OPTIONS]" >&2
    exit 2
}

base=""
runs=4
while [[ $# -gt 0 ]]; do
    case "$1" in
        --base) [[ $# -ge 2 ]] || usage; base="$2"; shift 2 ;;
        --runs) [[ $# -ge 2 ]] || usage; runs="$2"; shift 2 ;;
        --) shift; break ;;
        *) usage ;;
    esac
done
[[ -n "$base" && "$runs" =~ ^[1-9][0-9]*$ ]] || usage
if [[ -d "$base" ]]; then
    base_program="$base/app/railview"
else
    base_program="$base"
fi
[[ -x "$base_program" ]] || { echo "loadtest-sitting: no program at $base_program" >&2; exit 2; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAILVIEW_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" --target railview loadtest
tool="$build/tools/loadtest/loadtest"
this_program="$build/app/railview"
this_name="this ($(git -C "$root" rev-parse --short HEAD))"
base_name="base ($base_program)"

logs="$(mktemp -d "${TMPDIR:-/tmp}/railview-sitting-XXXXXX")"
results="$logs/results.tsv"
: >"$results"

# The table's rows: the name, then samples, p50, p99, max, missing, CPU,
# peak MB and backlog; the name itself holds spaces.
table_rows() {
    awk -v round="$1" -v build="$2" '
        /^orders x stations/ { table = 1; next }
        table && /^(idle|statistics|[0-9]+ terminals)/ { table = 0 }
        table && NF >= 9 {
            name = $1
            for (i = 2; i <= NF - 8; ++i) name = name " " $i
            printf "%s\t%s\t%s\t%s\t%s\t%s\n", round, build, name, $(NF - 5), $(NF - 3), $(NF - 2)
        }' "$3"
}

run_one() {
    local round="$1" which="$2" program name log status=0
    shift 2
    if [[ "$which" == this ]]; then program="$this_program"; name="$this_name"; else program="$base_program"; name="$base_name"; fi
    log="$logs/round$round-$which.txt"
    echo "round $round: $name"
    "$tool" --program "$program" "$@" >"$log" 2>"$logs/round$round-$which.err" || status=$?
    [[ $status -eq 0 ]] || echo "  the load test ended with $status (see $log)" >&2
    table_rows "$round" "$which" "$log" | tee -a "$results" | awk -F '\t' '{ printf "  %-22s p99 %6s ms  missing %6s  CPU %6s%%\n", $3, $4, $5, $6 }'
}

for ((round = 1; round <= runs; ++round)); do
    if ((round % 2)); then order=(this base); else order=(base this); fi
    for which in "${order[@]}"; do
        run_one "$round" "$which" "${@+"$@"}"
    done
done

echo
echo "p99 ms / missing / CPU % per run, in run order"
for which in this base; do
    if [[ "$which" == this ]]; then echo "$this_name"; else echo "$base_name"; fi
    awk -F '\t' -v which="$which" '
        $2 == which {
            if (!($3 in seen)) { seen[$3] = 1; names[++count] = $3 }
            p99[$3] = p99[$3] (p99[$3] == "" ? "" : ", ") $4
            missing[$3] = missing[$3] (missing[$3] == "" ? "" : ", ") $5
            cpu[$3] = cpu[$3] (cpu[$3] == "" ? "" : ", ") $6
        }
        END {
            for (i = 1; i <= count; ++i) {
                n = names[i]
                printf "  %-22s p99 %s\n  %-22s missing %s\n  %-22s CPU %s\n", n, p99[n], "", missing[n], "", cpu[n]
            }
        }' "$results"
done
echo "each run's output: $logs"
