#!/bin/sh
# Runs a Windows program under Wine on the tests' private display, when one
# is up (scripts/wine-display.sh, its state directory in TOLVEX_WINE_STATE).
# Usage: wine-run.sh PROGRAM [ARGUMENTS...]
if [ -n "${TOLVEX_WINE_STATE:-}" ] && [ -f "$TOLVEX_WINE_STATE/display" ]; then
    DISPLAY=$(cat "$TOLVEX_WINE_STATE/display")
    export DISPLAY
fi
exec wine "$@"
