#!/usr/bin/env bash
# Makes the program's desktop icons from the window's logo, app/pictures/Image2.png
# (50 x 58, transparent): square hicolor icons, the logo trimmed, centred and
# padded onto a transparent canvas, in the sizes and with the margin that
# app/form/PictureSizes.cmake gives. Run once when the logo or those change;
# the icons are committed under packaging/icons, so the build needs no
# ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh imagemagick

# A list that PictureSizes.cmake sets, as it stands there.
picture_size() {
    sed -n "s/^set($1 \(.*\))\$/\1/p" app/form/PictureSizes.cmake
}
margin_divisor=$(picture_size TOLVEX_ICON_MARGIN_DIVISOR)
sizes=$(picture_size TOLVEX_HICOLOR_ICON_SIZES)
[ -n "$margin_divisor" ] && [ -n "$sizes" ] || { echo "no icon sizes in PictureSizes.cmake" >&2; exit 1; }

logo=app/pictures/Image2.png
for size in $sizes; do
    margin=$((size / margin_divisor))
    inner=$((size - 2 * margin))
    out=packaging/icons/hicolor/${size}x${size}/apps/tolvex-send-data.png
    mkdir -p "$(dirname "$out")"
    # '>' only ever shrinks; -strip and no time chunks keep the files the same on every run.
    convert "$logo" -trim +repage -filter Lanczos -resize "${inner}x${inner}>" \
        -background none -gravity center -extent "${size}x${size}" \
        -strip -define png:exclude-chunks=date,time "PNG32:$out"
    echo "$out"
done
