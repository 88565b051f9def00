#!/usr/bin/env bash
# A whole kitchen on one machine: two simulated controllers on loopback, a
# settings file with two stations on them, railview taking orders over TCP,
# sample orders sent with ordersend, and each simulator's screen written as
# a PNG into the folder given (default: a new temporary folder).
#
#   scripts/demo.sh [output-folder]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RAILVIEW_RELEASE_DIR:-$root/build-release}"
jobs="${RAILVIEW_JOBS:-$(nproc)}"
out="${1:-$(mktemp -d -t railview-demo.XXXXXX)}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAILVIEW_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" --target railview vxsim_program ordersend

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    export QT_QPA_PLATFORM=offscreen
fi

# The kitchen's program folder: a copy of railview with its own files.
kitchen="$out/kitchen"
rm -rf "$kitchen"
mkdir -p "$kitchen/notify" "$kitchen/status" "$kitchen/orders"
cp "$build/app/railview" "$kitchen/railview"

pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

# waitfor FILE TEXT SECONDS: until the file holds the text.
waitfor() {
    local i
    for ((i = 0; i < $3 * 10; ++i)); do
        if grep -q "$2" "$1" 2>/dev/null; then return 0; fi
        sleep 0.1
    done
    echo "demo: no \"$2\" in $1 after $3 s" >&2
    return 1
}

# Two controllers, each reading its commands from a pipe kept open here.
ports=()
for i in 0 1; do
    rm -f "$kitchen/sim$i.in"
    mkfifo "$kitchen/sim$i.in"
    "$build/tools/vxsim/vxsim" --port 0 <"$kitchen/sim$i.in" >"$kitchen/sim$i.out" 2>&1 &
    pids+=($!)
    exec {fd}>"$kitchen/sim$i.in"
    eval "sim${i}_fd=$fd"
    waitfor "$kitchen/sim$i.out" "listening on" 10
    ports+=("$(sed -n 's/.*listening on [0-9.]*:\([0-9]*\).*/\1/p' "$kitchen/sim$i.out" | head -1)")
done

intake=$((20000 + RANDOM % 20000))
# Two caption lines, as a kitchen sets them up: the destination ("Table 4")
# has the second line to itself, where one line would cut it off.
cat >"$kitchen/zentabo.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Setting Version="1.0.0.2">
  <System ShowPass="0" AutoRun="1" DsType="1" DsTcpPort="$intake"
          NotifyPath="$kitchen/notify" MsgPath="$kitchen/status"/>
  <Default CapType="1" DestLn="1"/>
  <VX0 StnIp="127.0.0.1" StnPort="${ports[0]}" TtlLft="Grill"/>
  <VX1 StnIp="127.0.0.1" StnPort="${ports[1]}" TtlLft="Salad"/>
</Setting>
XML

"$kitchen/railview" >"$kitchen/railview.out" 2>&1 &
railview=$!
pids+=("$railview")
waitfor "$kitchen/sim0.out" "host connected" 30
waitfor "$kitchen/sim1.out" "host connected" 30

cat >"$kitchen/orders/1001.xml" <<'XML'
<Transaction><Order ID="1001" TransType="1" OrderType="Dine In" ServerName="Ann" Destination="Table 4"><Item ID="1" TransType="1" Name="Burger" Category="Grill" Quantity="2" KDSStation="0"><Condiment ID="1" TransType="1" Name="No onions"/></Item><Item ID="2" TransType="1" Name="Caesar salad" Category="Salad" Quantity="1" KDSStation="1"/></Order></Transaction>
XML
cat >"$kitchen/orders/1002.xml" <<'XML'
<Transaction><Order ID="1002" TransType="1" OrderType="To Go" ServerName="Ben"><Item ID="1" TransType="1" Name="Steak" Category="Grill" Quantity="1" KDSStation="0"/></Order></Transaction>
XML
# A long item name and a long allergy note, to show how long texts are laid out.
cat >"$kitchen/orders/1003.xml" <<'XML'
<Transaction><Order ID="1003" TransType="1" OrderType="Dine In" ServerName="Cy" Destination="Table 12"><Item ID="1" TransType="1" Name="Grilled chicken sandwich with sweet potato fries" Category="Grill" Quantity="1" KDSStation="0"><Condiment ID="1" TransType="1" Name="ALLERGY: peanuts and tree nuts - clean grill, fresh gloves"/></Item></Order></Transaction>
XML
# The intake listens once a station has answered.
sent=0
for ((i = 0; i < 50; ++i)); do
    if "$build/tools/ordersend/ordersend" --host 127.0.0.1 --port "$intake" "$kitchen"/orders/*.xml \
        >>"$kitchen/ordersend.out" 2>&1; then
        sent=1
        break
    fi
    sleep 0.2
done
status=0
if [[ $sent == 1 ]]; then
    echo "Sample orders sent to the TCP intake on port $intake"
else
    echo "demo: the orders could not be sent (see $kitchen/ordersend.out)" >&2
    status=1
fi
# The status thread draws every 200 ms; give it a few passes.
sleep 2

for i in 0 1; do
    fd_var="sim${i}_fd"
    echo "png $out/station$i.png" >&"${!fd_var}"
    waitfor "$kitchen/sim$i.out" "station$i.png\|^ok" 10 || true
done
for i in 0 1; do
    for ((t = 0; t < 50; ++t)); do [[ -s "$out/station$i.png" ]] && break; sleep 0.1; done
done

# railview ends in order on SIGTERM.
kill -TERM "$railview"
wait "$railview" || true
echo "Screens: $out/station0.png $out/station1.png"
echo "Kitchen folder (settings, log, backup.db): $kitchen"
exit "$status"
