#!/bin/sh
# Makes the program's Windows icon from the window's logo, the same PNG that
# the Linux icons come from (packaging/make-icons.sh): the logo without its
# transparent border, centred on a transparent square with a margin of the
# square's side divided by MARGIN_DIVISOR, at each of SIZES. The sizes up to
# 48 go into the .ico as 32-bit bitmaps with alpha; 256 as a PNG. The build
# gives the margin and the sizes from app/form/PictureSizes.cmake.
# netpbm finds the border, librsvg draws, icoutils' icotool writes the .ico.
# Usage: make-icon.sh LOGO.png OUTPUT.ico WORK_DIRECTORY MARGIN_DIVISOR SIZES...
set -eu
logo=$1 output=$2 work=$3 margin_divisor=$4
shift 4
sizes=$*
mkdir -p "$work"
cp "$logo" "$work/logo.png"

# pnmcrop reports the border it would cut (as negative numbers) and the size left.
# shellcheck disable=SC2046
set -- $(pngtopam -alpha "$logo" | pnmcrop -black -reportsize)
left=$((-$1)) right=$((-$2)) top=$((-$3)) bottom=$((-$4)) width=$5 height=$6
full_width=$((left + width + right)) full_height=$((top + height + bottom))

pictures=""
for size in $sizes; do
    # The logo's longer side fills the square less its margins; the view box,
    # in the logo's pixels, is that square centred on the logo.
    box=$(awk -v size="$size" -v divisor="$margin_divisor" -v w="$width" -v h="$height" -v l="$left" -v t="$top" 'BEGIN {
        inner = size - 2 * int(size / divisor); longer = (w > h ? w : h)
        side = longer * size / inner
        printf "%.4f %.4f %.4f %.4f", l + w / 2 - side / 2, t + h / 2 - side / 2, side, side }')
    cat >"$work/icon-$size.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     width="$size" height="$size" viewBox="$box">
  <image width="$full_width" height="$full_height" xlink:href="logo.png"/>
</svg>
SVG
    rsvg-convert --width "$size" --height "$size" --output "$work/icon-$size.png" "$work/icon-$size.svg"
    if [ "$size" -eq 256 ]; then
        pictures="$pictures --raw=$work/icon-$size.png"
    else
        pictures="$pictures $work/icon-$size.png"
    fi
done
# shellcheck disable=SC2086
icotool --create --output="$output" $pictures
