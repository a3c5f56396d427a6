#!/usr/bin/env bash
# Cross-builds the core (posapi/, cycle/, the stand-in PosAPI.dll and their
# tests) for 64-bit Windows with MinGW-w64 and runs the tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh "${WINDOWS_PACKAGES[@]}"

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
ctest --preset windows -j "$(nproc)"
