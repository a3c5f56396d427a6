#!/usr/bin/env bash
# Takes the screenshots of the window in docs/, framed by a window manager:
# docs/window-sending.png while it sends, docs/window-failed.png after a failed
# cycle, docs/window-long-message.png after an upload refused with a message
# longer than the status band holds, and docs/window-failed-dark.png after a
# failed cycle under GNOME's dark style (Qt's GTK platform theme); and
# docs/window-failed-gnome.png after a failed cycle framed by GNOME's window
# manager, mutter. Runs on a private Xvfb display with openbox, then mutter;
# needs no display of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh "${BUILD_PACKAGES[@]}" xvfb openbox mutter dbus-daemon x11-utils xdotool imagemagick \
    qt6-gtk-platformtheme gnome-themes-extra

cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEX_BUILD_TESTS=OFF >/dev/null
cmake --build build-demo -j "$(nproc)" --target tolvex-send-data >/dev/null
program=build-demo/app/qt/tolvex-send-data
mkdir -p docs

pids=()
work=$(mktemp -d)
cleanup() {
    # Children first: dbus-run-session, ended alone, leaves its bus running.
    for pid in "${pids[@]}"; do
        pkill -P "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and tells its number through a pipe.
exec 3< <(Xvfb -displayfd 1 -noreset -nolisten tcp -screen 0 1024x768x24 2>/dev/null)
pids+=($!)
read -r -t 10 number <&3
export DISPLAY=":$number"
# The private display has no session bus; without an address, libdbus would
# start one for it (where dbus-x11 is installed), which would outlive the run.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/tolvex-no-session-bus}
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
pids+=($wm)
sleep 1

# The window's frame: its ancestor just below the root.
frame_of() {
    local window=$1 parent
    while parent=$(xwininfo -tree -id "$window" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
        [ "$(xwininfo -id "$parent" | grep -c 'root window')" -eq 0 ]; do
        window=$parent
    done
    echo "$window"
}

# shot <scenario> <seconds to wait> <file> [<second file a moment later>]
shot() {
    POSAPI_STANDIN=$1 "$program" &
    local run=$!
    pids+=($run)
    local client
    client=$(timeout 20 xdotool search --sync --name '^Tolvex Send Data$' | head -n1)
    sleep "$2"
    local frame
    frame=$(frame_of "$client")
    import -window "$frame" "$3"
    if [ -n "${4:-}" ]; then
        sleep 0.4
        import -window "$frame" "$4"
    fi
    kill "$run" 2>/dev/null || true
    wait "$run" 2>/dev/null || true
    echo "wrote $3${4:+ and $4}"
}

shot slow-upload 1.5 docs/window-sending.png "${SECOND_SHOT:-}"
shot upload-refused 1.5 docs/window-failed.png
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark shot upload-fails 1.5 docs/window-failed-dark.png

# A refusal as long as the tax authority's and the library's messages get.
cat >"$work/long-message.json" <<'EOF'
{"sendData": {"reply": {"success": false, "errorCode": "E503",
  "message": "Баримт илгээх үед алдаа гарлаа: Татварын ерөнхий газрын сервертэй холбогдох хугацаа дууслаа (https://api.ebarimt.mn/api/receipt/send, 30 секунд). Интернет холболтоо шалгаад дахин оролдоно уу; алдаа давтагдвал техникийн ажилтанд хандана уу."}}}
EOF
shot "$work/long-message.json" 1.5 docs/window-long-message.png

# Under mutter, whose frame window reaches beyond the frame it draws (for its
# shadow and resize borders): the screen is cut to the client area and the
# extents mutter declares around it.
kill "$wm"
was=$(xprop -root _NET_SUPPORTING_WM_CHECK)
dbus-run-session -- mutter --x11 --replace --sm-disable >/dev/null 2>&1 &
pids+=($!)
# Ready once it has put its own check window in the place of openbox's.
timeout 10 sh -c "while [ \"\$(xprop -root _NET_SUPPORTING_WM_CHECK)\" = '$was' ]; do sleep 0.1; done"
sleep 0.5
POSAPI_STANDIN=upload-refused "$program" &
run=$!
pids+=($run)
client=$(timeout 20 xdotool search --sync --name '^Tolvex Send Data$' | head -n1)
sleep 1.5
read -r left right top bottom < <(xprop -id "$client" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
eval "$(xwininfo -id "$client" | sed -n 's/^ *Absolute upper-left X: *\(-*[0-9]*\)/x=\1/p; s/^ *Absolute upper-left Y: *\(-*[0-9]*\)/y=\1/p; s/^ *Width: *\([0-9]*\)/w=\1/p; s/^ *Height: *\([0-9]*\)/h=\1/p')"
import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" +repage docs/window-failed-gnome.png
kill "$run" 2>/dev/null || true
wait "$run" 2>/dev/null || true
echo "wrote docs/window-failed-gnome.png"
