#!/bin/sh
# Reads the icon and the version information back from the built program, as
# Explorer and File properties -> Details find them.
# Usage: check-resources.sh PROGRAM.exe VERSION
set -u
program=$1 version=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Explorer shows the first icon group of the file: ours, number 1.
first_group=$(wrestool --list --type=14 "$program" | head -n 1)
case $first_group in
    *"--name=1 "*) ;;
    *) fail "the first icon group is not the program's icon: '$first_group'" ;;
esac

# The sizes, all 32-bit with alpha; the 256-pixel one as a PNG.
wrestool --extract --type=14 --name=1 --output="$work/program.ico" "$program"
sizes=$(icotool --list "$work/program.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=32 .*/\1x\2/p' |
    sort -n | tr '\n' ' ')
[ "$sizes" = "16x16 20x20 24x24 32x32 48x48 256x256 " ] || fail "icon sizes: '$sizes'"
pngs=0
for entry in $(wrestool --list --type=3 "$program" | sed -n 's/.*--name=\([0-9]*\) .*/\1/p'); do
    signature=$(wrestool --extract --raw --type=3 --name="$entry" "$program" | od -An -tx1 -N4 | tr -d ' \n')
    [ "$signature" = "89504e47" ] && pngs=$((pngs + 1))
done
[ "$pngs" -eq 1 ] || fail "$pngs icon pictures are PNGs; the 256-pixel one alone should be"

# The version information: the fixed part's file and product versions
# (major.minor.patch.tweak), then the texts, each name followed by its value.
wrestool --extract --raw --type=16 "$program" >"$work/version"
[ -s "$work/version" ] || fail "no version information"
numbers=$(od -An -tx1 -v "$work/version" | tr -d '\n' | tr -s ' ' |
    sed -n 's/.* bd 04 ef fe .. .. .. .. \(.. .. .. ..\) \(.. .. .. ..\) \(.. .. .. ..\) \(.. .. .. ..\).*/\1 \2 \3 \4/p')
# Each 32-bit number holds two 16-bit parts, little-endian, the higher first.
# shellcheck disable=SC2086
set -- $numbers
dotted=""
while [ $# -ge 8 ]; do
    dotted="$dotted$((0x$4$3)).$((0x$2$1)).$((0x$8$7)).$((0x$6$5)) "
    shift 8
done
expected_numbers=$(echo "$version" | awk -F. '{ printf "%d.%d.%d.%d", $1, $2, $3, $4 }')
[ "$dotted" = "$expected_numbers $expected_numbers " ] ||
    fail "fixed file and product version: '$dotted', not $expected_numbers"

strings -e l -n 2 "$work/version" >"$work/texts"
value_of() { sed -n "/^$1\$/{n;p;q}" "$work/texts"; }
for pair in "ProductName=Tolvex Send Data" "FileVersion=$version" "ProductVersion=$version" \
    "OriginalFilename=tolvex-send-data.exe" "InternalName=tolvex-send-data"; do
    name=${pair%%=*} expected=${pair#*=}
    actual=$(value_of "$name")
    [ "$actual" = "$expected" ] || fail "$name is '$actual', not '$expected'"
done
description=$(value_of FileDescription)
case $description in
    "Tolvex Send Data"*) ;;
    *) fail "FileDescription is '$description'" ;;
esac

[ "$failures" -eq 0 ] && echo "the icon and the version information are there"
exit "$failures"
