#!/bin/sh
# Makes the Windows release zip of one architecture: the program, README.txt
# and the Task Scheduler's task definition. The texts get Windows' line ends
# (Notepad wants CR LF) and a byte order mark, by which Notepad of every
# Windows version reads their encoding: README.txt is UTF-8 (it names the
# window's Mongolian button), the task definition UTF-16, as the Task
# Scheduler writes its own. The repository's task definition is UTF-8 and says
# so; the zip's copy is converted and its XML declaration with it.
# Usage: make-zip.sh PROGRAM.exe VERSION "ARCHITECTURE" OUTPUT.zip
#   ARCHITECTURE as README.txt names it, for example "64-bit (x86_64)".
set -eu
program=$1 version=$2 architecture=$3 output=$4
case $output in /*) ;; *) output=$PWD/$output ;; esac
here=$(cd "$(dirname "$0")" && pwd)
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT

cp "$program" "$staging/tolvex-send-data.exe"
{
    printf '\357\273\277'
    sed -e "s/@PROJECT_VERSION@/$version/" -e "s/@ARCHITECTURE@/$architecture/" \
        -e 's/$/\r/' "$here/README.txt.in"
} >"$staging/README.txt"
sed -e '1s/encoding="UTF-8"/encoding="UTF-16"/' -e 's/$/\r/' "$here/tolvex-send-data-task.xml" |
    iconv -f UTF-8 -t UTF-16 >"$staging/tolvex-send-data-task.xml"

rm -f "$output"
(cd "$staging" && zip -q -X "$output" tolvex-send-data.exe README.txt tolvex-send-data-task.xml)
