#!/usr/bin/env bash
# Keeps THREADS.md true to the code: every mutex of the program's folders
# (a std:: or Qt mutex, a WaiterCountingMutex, or a Synchronized value,
# which holds one) has a row in its table of locks, no row names a lock
# that is gone, and each lock says what it guards in a comment on its line
# or the line above.
#
#   scripts/check-threads.sh [root]   check the tree (default: this one)
#   scripts/check-threads.sh --self-test
#                                     plant a new lock, drop a row or
#                                     leave a lock without its comment in
#                                     a copy of the tree and expect the
#                                     check to fail
#
# A row of THREADS.md's table starts: | `folder/File.h` | `m_member` |
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The program's folders; tests and tools keep their own locks.
folders=(platform common orders orderdb exchange widgets stations screen reports stationusers settingslib app)

# "file name uncommented(0|1)" for every lock declared in the sources.
locks() {
    local root="$1" d dirs=()
    for d in "${folders[@]}"; do
        if [[ -d "$root/$d" ]]; then dirs+=("$d"); fi
    done
    (cd "$root" && find "${dirs[@]}" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 awk '
        FNR == 1 { previous = "" }
        {
            line = $0
            if (line ~ /^[[:space:]]*(mutable[[:space:]]+|static[[:space:]]+)*(std::(recursive_|shared_|timed_|recursive_timed_)?mutex|QMutex|QRecursiveMutex|QReadWriteLock|WaiterCountingMutex|Synchronized<.*>)[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*(\{[^}]*\})?[[:space:]]*;/) {
                decl = line
                sub(/[[:space:]]*(\{[^}]*\})?[[:space:]]*;.*$/, "", decl)
                n = split(decl, words, /[[:space:]]+/)
                commented = (line ~ /;[[:space:]]*\/\//) || (previous ~ /^[[:space:]]*\/\//)
                print FILENAME, words[n], commented ? 1 : 0
            }
            previous = line
        }')
}

check() {
    local root="$1" page="$1/THREADS.md"
    if [[ ! -f "$page" ]]; then
        echo "check-threads: THREADS.md is missing" >&2
        return 1
    fi
    # The table's rows, then the locks found; one awk compares them.
    {
        sed -n 's/^| `\([^`]*\)` | `\([^`]*\)` |.*/row \1 \2/p' "$page"
        locks "$root" | sed 's/^/lock /'
    } | awk '
        $1 == "row" { listed[$2 " " $3] = 1; next }
        {
            key = $2 " " $3
            found[key] = 1
            if (!(key in listed)) { printf "%s: lock %s is not in THREADS.md\n", $2, $3; bad = 1 }
            if ($4 != 1) { printf "%s: lock %s has no comment saying what it guards\n", $2, $3; bad = 1 }
        }
        END {
            for (key in listed) {
                if (!(key in found)) { split(key, k, " "); printf "THREADS.md: %s %s names no lock of the code\n", k[1], k[2]; bad = 1 }
            }
            exit bad
        }'
}

self_test() {
    local copy
    copy="$(mktemp -d)"
    trap 'rm -rf "$copy" "$copy.case"' RETURN
    local d
    for d in "${folders[@]}"; do
        if [[ -d "$here/../$d" ]]; then
            (cd "$here/.." && find "$d" \( -name '*.h' -o -name '*.cpp' \) -exec cp --parents -t "$copy" {} +)
        fi
    done
    cp "$here/../THREADS.md" "$copy/"
    if ! check "$copy" >/dev/null; then
        echo "check-threads self-test: the clean copy already fails" >&2
        return 1
    fi
    # what is planted, then the commands that plant it in the copy
    local -a cases=(
        "a new mutex member|printf '%s\n' 'struct Planted {' '    // planted' '    std::mutex m_planted;' '};' >> stations/VX7100.h"
        "a new synchronized value|printf '%s\n' 'struct Planted {' '    // planted' '    mutable Synchronized<int> m_planted;' '};' >> screen/KDSDialog.h"
        "a dropped row|sed -i '/^| \`orders\/Orders.h\` /d' THREADS.md"
        "a lock without its comment|printf '%s\n' 'struct Planted {' '    std::recursive_mutex m_planted;' '};' >> orders/Orders.h && echo '| \`orders/Orders.h\` | \`m_planted\` | planted |' >> THREADS.md"
    )
    # The files the cases plant in, kept to put back after each case.
    local -a planted=(stations/VX7100.h screen/KDSDialog.h orders/Orders.h THREADS.md)
    mkdir -p "$copy.case"
    (cd "$copy" && cp --parents -t "$copy.case" "${planted[@]}")
    local entry what plant f
    for entry in "${cases[@]}"; do
        IFS='|' read -r what plant <<<"$entry"
        (cd "$copy" && eval "$plant")
        local changed=0
        for f in "${planted[@]}"; do
            cmp -s "$copy/$f" "$copy.case/$f" || changed=1
        done
        if [[ "$changed" != 1 ]]; then
            echo "check-threads self-test: planting $what changed nothing" >&2
            return 1
        fi
        if check "$copy" >/dev/null; then
            echo "check-threads self-test: $what passed" >&2
            return 1
        fi
        for f in "${planted[@]}"; do
            cp "$copy.case/$f" "$copy/$f"
        done
    done
    echo "check-threads self-test: every planted change was caught"
}

if [[ "${1:-}" == "--self-test" ]]; then
    self_test
else
    check "${1:-$here/..}"
    echo "check-threads: every lock is in THREADS.md"
fi
