#!/usr/bin/env bash
# Cross-builds for 64-bit and 32-bit Windows with MinGW-w64 and runs the tests
# under Wine. Usage: scripts/test-windows.sh [windows|windows-i686] (both when
# omitted).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# The 32-bit Wine comes from Debian's i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo dpkg --add-architecture i386
    $sudo apt-get update -qq
fi
scripts/deps.sh "${WINDOWS_PACKAGES[@]}"

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(windows windows-i686)
for preset in "${presets[@]}"; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset" -j "$(nproc)"
done
