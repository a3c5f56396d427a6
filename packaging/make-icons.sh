#!/usr/bin/env bash
# Makes the program's desktop icons from the window's logo, app/pictures/Image2.png
# (50 x 58, transparent): square hicolor icons, the logo trimmed, centred and
# padded onto a transparent canvas. Run once when the logo changes; the icons
# are committed under packaging/icons, so the build needs no ImageMagick.
# The logo is only 58 pixels high: 64 x 64 holds it at its own size, and
# larger icons would only be blurred enlargements, so there are none.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh imagemagick

logo=app/pictures/Image2.png
for size in 16 22 24 32 48 64; do
    margin=$((size / 16))
    inner=$((size - 2 * margin))
    out=packaging/icons/hicolor/${size}x${size}/apps/tolvex-send-data.png
    mkdir -p "$(dirname "$out")"
    # '>' only ever shrinks; -strip and no time chunks keep the files the same on every run.
    convert "$logo" -trim +repage -filter Lanczos -resize "${inner}x${inner}>" \
        -background none -gravity center -extent "${size}x${size}" \
        -strip -define png:exclude-chunks=date,time "PNG32:$out"
    echo "$out"
done
