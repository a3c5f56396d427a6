#!/bin/sh
# Makes the Wine prefix $WINEPREFIX ready for the Windows tests and starts its
# wineserver, which stays for the whole run (a Wine process without a running
# server takes seconds to start). Usage: WINEPREFIX=... wine-prefix.sh
#
# A prefix made by a 64-bit-only Wine no longer boots once the 32-bit Wine is
# installed (and the other way round), so the prefix notes which Wines made it
# and how, and is made anew when that changes.
#
# The window's fonts: Debian's Wine does not find its own Tahoma (package
# fonts-wine), which has every letter of Mongolian, and Wine has no Segoe UI.
# The prefix gets that Tahoma in its Fonts folder and draws Segoe UI, the
# status text's face, with it; without them Wine draws both with Liberation
# Sans, which lacks the letters Ү and ү.
set -eu
: "${WINEPREFIX:?}"
settings="fonts-2 no-debugger"
wines="$settings"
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
    fonts="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    ln -sf /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$fonts/"
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Segoe UI' /t REG_SZ /d Tahoma /f
    # A program that crashes ends at once, as a test needs, instead of
    # waiting in Wine's debugger.
    for key in 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
        'HKLM\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion\AeDebug'; do
        wine reg add "$key" /v Debugger /t REG_SZ /d '' /f
    done
    echo "$wines" >"$marker"
else
    # Wine's own services start with the first program of a server; started
    # here, they keep no pipe of whoever runs the first test.
    wine wineboot
fi
