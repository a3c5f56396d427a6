#!/bin/sh
# Makes the Wine prefix $WINEPREFIX ready for the Windows tests and starts its
# wineserver, which stays for the whole run (a Wine process without a running
# server takes seconds to start). Usage: WINEPREFIX=... wine-prefix.sh
#
# A prefix made by a 64-bit-only Wine no longer boots once the 32-bit Wine is
# installed (and the other way round), so the prefix notes which Wines made it
# and is made anew when that changes.
set -eu
: "${WINEPREFIX:?}"
wines=""
for loader in /usr/lib/wine/wine /usr/lib/wine/wine64; do
    [ -x "$loader" ] && wines="$wines ${loader##*/}"
done
marker="$WINEPREFIX/.made-by"
if [ -d "$WINEPREFIX" ] && [ "$(cat "$marker" 2>/dev/null)" != "$wines" ]; then
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
fi
mkdir -p "$WINEPREFIX"
# -p returns at once and the server stays; it fails when one already serves
# the prefix, which is as good.
wineserver -p 2>/dev/null || true
if [ ! -f "$marker" ]; then
    wine wineboot -i
    echo "$wines" >"$marker"
else
    # Start Wine's own services (services.exe, winedevice, ...) here, where
    # their output goes nowhere: started by the first test they would keep
    # its output pipe, and CTest would wait for it until the run ends.
    wine cmd /c exit
fi
