#!/usr/bin/env bash
# Cross-builds for 64-bit and 32-bit Windows with MinGW-w64 and runs the tests
# under Wine. Usage: scripts/test-windows.sh [windows|windows-i686] (both when
# omitted).
set -euo pipefail
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(windows windows-i686)
exec "$(dirname "$0")/test.sh" "${presets[@]}"
