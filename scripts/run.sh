#!/usr/bin/env bash
# Installs what is missing, builds a Release copy of railview and starts it.
# The program works in its own folder (build-release/app): its settings
# file "zentabo.xml", the order database "backup.db", the logs and the
# language files are kept there, so that folder must be writable.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RAILVIEW_RELEASE_DIR:-$root/build-release}"
jobs="${RAILVIEW_JOBS:-$(nproc)}"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAILVIEW_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$jobs" --target railview

program="$build/app"
# A first start has no settings file. The login screen does not exist yet,
# so the first settings start without it; set ShowPass to 1 once it does.
if [[ ! -e "$program/zentabo.xml" ]]; then
    echo "Writing first settings to $program/zentabo.xml (no login)"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<Setting Version="1.0.0.2"><System ShowPass="0"/></Setting>\n' \
        >"$program/zentabo.xml"
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "No display: railview runs on the offscreen platform (end it with Ctrl+C)."
    export QT_QPA_PLATFORM=offscreen
fi
exec "$program/railview"
