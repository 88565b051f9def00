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
cmake --build "$build" --parallel "$jobs" --target railview vxsim_program ordersend

program="$build/app"
# The first start without a stored password asks for a new one for "admin";
# an installation may provision it beforehand with
#   "$program/railview" --set-initial-password   (the password on standard input)

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    # The login needs a screen: a fresh server gets settings without it. A
    # settings file that is there is never touched. Orders are taken only once
    # a station has answered, so the starter kitchen has one station, on a
    # simulated controller of this machine until a real one is configured.
    settings="$program/zentabo.xml"
    if [[ ! -e "$settings" ]]; then
        cat >"$settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Setting Version="1.0.0.2">
  <System ShowPass="0" AutoRun="1" DsType="1" DsTcpPort="6666"/>
  <VX0 StnIp="127.0.0.1" StnPort="7000"/>
</Setting>
XML
        echo "No display and no settings: wrote $settings (no login, orders over TCP on port 6666,"
        echo "station 0 on a controller at 127.0.0.1 port 7000)."
        echo "Start a simulated controller for it in another terminal: $build/tools/vxsim/vxsim --port 7000"
        echo "Orders are taken once it has connected; README.md, \"A first order\", sends one."
    fi
    if [[ -z "${QT_QPA_PLATFORM:-}" ]]; then
        echo "No display: railview runs on the offscreen platform (end it with Ctrl+C)."
        export QT_QPA_PLATFORM=offscreen
    fi
fi
exec "$program/railview"
