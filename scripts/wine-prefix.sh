#!/bin/sh
# Makes the Wine prefix $WINEPREFIX ready for the Windows tests and starts its
# wineserver, which stays for the whole run (a Wine process without a running
# server takes seconds to start). Usage: WINEPREFIX=... wine-prefix.sh [windows-look]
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
#
# windows-look: a prefix that looks as Windows does where Wine's own differs.
# Its Tahoma and Segoe UI carry the real faces' vertical metrics
# (scripts/windows-look-fonts.py makes them), so that lines take the height
# they take on Windows, and its colour scheme is light on dark.
set -eu
: "${WINEPREFIX:?}"
look=${1:-wine}
settings="fonts-2 no-debugger $look"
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
    if [ "$look" = windows-look ]; then
        /usr/bin/python3 "$(dirname "$0")/windows-look-fonts.py" "$fonts"
        colours='HKCU\Control Panel\Colors'
        for entry in 'Window 32 32 32' 'WindowText 255 255 255' 'ButtonFace 45 45 48' \
            'ButtonText 255 255 255' 'InfoWindow 45 45 48' 'InfoText 255 255 255' \
            'Menu 45 45 48' 'MenuText 255 255 255' 'GrayText 160 160 160'; do
            wine reg add "$colours" /v "${entry%% *}" /t REG_SZ /d "${entry#* }" /f
        done
    else
        ln -sf /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$fonts/"
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Segoe UI' /t REG_SZ /d Tahoma /f
    fi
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
