#!/usr/bin/env bash
# Keeps the libraries layered: fails when a source includes a header from a
# folder its own folder may not use. The table below is the whole rule; it
# matches the layering table in CONTRIBUTING.md.
#
#   scripts/check-includes.sh [root]   check the tree (default: this one)
#   scripts/check-includes.sh --self-test
#                                      plant a wrong include in a copy of
#                                      the tree and expect the check to fail
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# folder: the folders it may include from (its own always included). A
# folder not listed may include nothing of ours.
read -r -d '' table <<'EOF' || true
platform:
common: platform
orders: common platform
orderdb: orders common platform
exchange: orderdb orders common platform
widgets: common platform
stations: exchange orderdb orders common platform
screen: stations widgets exchange orderdb orders common platform
reports: orderdb orders common platform
stationusers: screen stations widgets exchange orderdb orders common platform
settingslib: stationusers screen stations widgets exchange orderdb orders common platform
app: settingslib reports stationusers screen stations widgets exchange orderdb orders common platform
tools: tools app settingslib reports stationusers screen stations widgets exchange orderdb orders common platform
tests: tests tools app settingslib reports stationusers screen stations widgets exchange orderdb orders common platform
EOF

# The checked folders; a tree may lack some, the self-test's source may not.
checked=(platform common orders orderdb exchange widgets stations screen reports stationusers app settingslib tools tests)

# The checked folders that exist below a root.
folders() {
    local d
    for d in "${checked[@]}"; do
        if [[ -d "$1/$d" ]]; then echo "$d"; fi
    done
}

check() {
    local root="$1"
    local dirs
    mapfile -t dirs < <(folders "$root")
    (cd "$root" && grep -rHo --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' "${dirs[@]}") |
        awk -v table="$table" '
            BEGIN {
                n = split(table, lines, "\n")
                for (i = 1; i <= n; ++i) {
                    split(lines[i], parts, ":")
                    allowed[parts[1] " " parts[1]] = 1
                    m = split(parts[2], targets, " ")
                    for (j = 1; j <= m; ++j)
                        allowed[parts[1] " " targets[j]] = 1
                }
            }
            # The folder of a path: its first component ("" for a bare name).
            function folder(path,    p, k) {
                k = split(path, p, "/")
                if (k == 1)
                    return ""
                return p[1]
            }
            {
                colon = index($0, ":")
                file = substr($0, 1, colon - 1)
                header = $0
                sub(/^[^"]*"/, "", header)
                sub(/".*$/, "", header)
                from = folder(file)
                to = folder(header)
                # A bare name is a file next to the source or on a test
                # target'\''s own include path.
                if (to == "" || allowed[from " " to])
                    next
                printf "%s: includes \"%s\" (%s may not include %s)\n", file, header, from, to
                bad = 1
            }
            END { exit bad }'
}

self_test() {
    local root d
    root="$(cd "$here/.." && pwd)"
    # A folder missing here would leave the copy short without a word.
    for d in "${checked[@]}"; do
        if [[ ! -d "$root/$d" ]]; then
            echo "check-includes self-test: folder $d is missing from $root" >&2
            return 1
        fi
    done
    local copy
    copy="$(mktemp -d -t check-includes-self-test.XXXXXX)"
    trap 'rm -rf "$copy"' RETURN
    (cd "$root" && find "${checked[@]}" \( -name '*.h' -o -name '*.cpp' \) -exec cp --parents -t "$copy" {} +)
    if ! check "$copy" >/dev/null; then
        echo "check-includes self-test: the clean copy already fails" >&2
        return 1
    fi
    # file, then the include planted in it
    local plants=(
        "platform/AsyncSocket.cpp common/Log.h"
        "orders/Order.h exchange/TcpDS.h"
        "exchange/TcpDS.h stations/VX7Socket.h"
        "orderdb/BackupDB.h stations/VX7Socket.h"
        "stations/VX7Socket.h widgets/TabCtrlEx.h"
        "stations/VX7100.h stationusers/KDSUser.h"
        "stationusers/KDSUser.h settingslib/Zentabo.h"
        "reports/Statistic.h widgets/TabCtrlEx.h"
    )
    local plant file header
    for plant in "${plants[@]}"; do
        read -r file header <<<"$plant"
        if [[ ! -f "$root/$file" ]]; then
            echo "check-includes self-test: the planted file $file is missing from $root" >&2
            return 1
        fi
        if [[ ! -f "$copy/$file" ]]; then
            echo "check-includes self-test: $file did not reach the copy in $copy" >&2
            return 1
        fi
        cp "$copy/$file" "$copy/$file.orig"
        echo "#include \"$header\"" >> "$copy/$file"
        if check "$copy"; then
            echo "check-includes self-test: \"$header\" in $file passed" >&2
            return 1
        fi
        mv "$copy/$file.orig" "$copy/$file"
    done
    echo "check-includes self-test: every planted wrong include was caught"
}

if [[ "${1:-}" == "--self-test" ]]; then
    self_test
else
    check "${1:-$here/..}"
    echo "check-includes: layering kept"
fi
