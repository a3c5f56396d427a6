#!/usr/bin/env bash
# Takes the screenshots of the Windows window in docs/ under Wine, framed as
# Windows frames it: docs/windows-window-sending.png while it sends,
# docs/windows-window-failed.png after a failed upload. Wine's virtual desktop
# (explorer /desktop) draws Windows' own frame, on a private Xvfb display.
# docs/windows-window-high-contrast.png: the window's client area in a
# high-contrast black scheme, as the window's tests draw and capture it (Wine
# keeps no high-contrast setting, so only a test can tell the window it is on).
# Uses the prefix of the 64-bit test build: not while its tests run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh "${WINDOWS_PACKAGES[@]}" imagemagick

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target tolvex-send-data win32_window_tests >/dev/null
program=$PWD/build-windows/bin/tolvex-send-data.exe
state=$PWD/build-windows/screenshots
export WINEPREFIX=$PWD/build-windows/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p docs "$state"

cleanup() {
    wineserver -k 2>/dev/null || true
    scripts/wine-display.sh stop "$state"
}
trap cleanup EXIT
wineserver -k 2>/dev/null || true
scripts/wine-display.sh start "$state"
DISPLAY=$(cat "$state/display")
export DISPLAY
scripts/wine-prefix.sh </dev/null >/dev/null 2>&1

# A desktop a little larger than the window; the window takes its
# bottom-right corner, as on a point-of-sale screen, and the picture shows it
# with a little of the desktop around.
width=760 height=400
desktop=${width}x$height
crop=648x285+$((width - 648))+$((height - 285))
# shot <scenario> <seconds to wait> <file>
shot() {
    POSAPI_STANDIN=$1 wine explorer "/desktop=Tolvex,$desktop" "$program" &
    local run=$!
    local desktopWindow
    desktopWindow=$(timeout 30 xdotool search --sync --name '^Tolvex - Wine desktop$' | head -n1)
    # The window shows once the desktop has drawn it; then the cycle runs.
    sleep "$2"
    import -window "$desktopWindow" "$state/desktop.png"
    convert "$state/desktop.png" -crop "$crop" +repage "$3"
    wineserver -k 2>/dev/null || true
    wait "$run" 2>/dev/null || true
    echo "wrote $3"
}

shot slow-upload 5 docs/windows-window-sending.png
shot upload-refused 5 docs/windows-window-failed.png

captures=$state/captures
rm -rf "$captures"
mkdir -p "$captures"
(cd build-windows/bin && TOLVEX_WINDOW_CAPTURES="Z:$captures" wine win32_window_tests.exe \
    --gtest_filter=WindowColours.HighContrastSchemesGetTheSystemsColours >/dev/null)
# GDI leaves the alpha bytes of what it draws empty: the picture is opaque.
convert "$captures/high-contrast-black.bmp" -alpha off docs/windows-window-high-contrast.png
echo "wrote docs/windows-window-high-contrast.png"
