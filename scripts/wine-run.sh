#!/usr/bin/env bash
# Runs a Windows program under Wine on the tests' private display, when one
# is up (scripts/wine-display.sh, its state directory in TOLVEX_WINE_STATE).
# Usage: wine-run.sh PROGRAM [ARGUMENTS...]
#
# Now and then Wine cannot load the program it is asked to run and hands the
# file to start.exe instead, which prints "ShellExecuteEx failed" and ends
# before the program has run at all. Such a run is made again, up to three
# times.
if [ -n "${TOLVEX_WINE_STATE:-}" ] && [ -f "$TOLVEX_WINE_STATE/display" ]; then
    DISPLAY=$(cat "$TOLVEX_WINE_STATE/display")
    export DISPLAY
fi
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for attempt in 1 2 3; do
    wine "$@" 2>&1 | tee "$output"
    status=${PIPESTATUS[0]}
    grep -q "ShellExecuteEx failed" "$output" || break
    echo "wine-run.sh: Wine could not load $1 (attempt $attempt)"
done
exit "$status"
