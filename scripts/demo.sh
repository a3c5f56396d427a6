#!/usr/bin/env bash
# Builds the program and runs it once against the stand-in PosAPI library.
# Usage: scripts/demo.sh [scenario]   (default: healthy, a terminal whose
# upload succeeds after about 1.5 s; docs/testing.md lists the others).
# Without a display it runs on Qt's offscreen platform, where nobody can close
# a window that waits after a failed cycle: there the run is given 30 s.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh "${BUILD_PACKAGES[@]}"

# A build of its own without the tests, which need more packages.
cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEX_BUILD_TESTS=OFF >/dev/null
cmake --build build-demo -j "$(nproc)" --target tolvex-send-data >/dev/null

export POSAPI_STANDIN="${1:-${POSAPI_STANDIN:-healthy}}"
limit=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=offscreen
    limit=(timeout 30)
fi
echo "Running Tolvex Send Data against the stand-in scenario '$POSAPI_STANDIN'..."
status=0
"${limit[@]}" build-demo/app/qt/tolvex-send-data || status=$?
case $status in
    0) outcome="the receipts were sent" ;;
    1) outcome="the receipts were not sent: the send cycle failed, or no window could be opened" ;;
    2) outcome="another run was in progress, so this one did nothing" ;;
    124) outcome="nobody could close the window off screen; stopped after 30 s" ;;
    *) outcome="it stopped abnormally" ;;
esac
echo "Tolvex Send Data ended: $outcome (exit status $status)"
