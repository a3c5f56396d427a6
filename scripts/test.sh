#!/usr/bin/env bash
# Builds everything and runs every test. Usage: scripts/test.sh [preset...]
# Without a preset: the Linux build (preset default), the same under
# AddressSanitizer + UBSan (asan) and ThreadSanitizer (tsan), then the 64- and
# 32-bit Windows builds under Wine (windows, windows-i686). Naming presets
# runs just those.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(default asan tsan windows windows-i686)
for preset in "${presets[@]}"; do
    case $preset in
        windows*)
            scripts/test-windows.sh "$preset"
            continue
            ;;
    esac
    scripts/deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset" -j "$(nproc)"
done
