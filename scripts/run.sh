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
# The first start without a stored password asks for a new one for "admin";
# an installation may provision it beforehand with
#   "$program/railview" --set-initial-password   (the password on standard input)

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "No display: railview runs on the offscreen platform (end it with Ctrl+C)."
    echo "Its login needs a screen: set ShowPass=\"0\" in $program/zentabo.xml to start without one."
    export QT_QPA_PLATFORM=offscreen
fi
exec "$program/railview"
