#!/usr/bin/env bash
# Builds everything and runs every test. Usage: scripts/test.sh [preset...]
# Without a preset: the Linux build (preset default), the same under
# AddressSanitizer + UBSan (asan) and ThreadSanitizer (tsan), then the 64- and
# 32-bit Windows builds under Wine (windows, windows-i686). Naming presets
# runs just those.
#
# While one preset's tests run, the next preset builds at the lowest CPU
# priority: many tests spend their time waiting (for an upload, a timer, a
# window manager, Wine), and the build takes only the processor time they
# leave; once they are done it goes on at the usual priority, and its output
# follows.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(default asan tsan windows windows-i686)

native=false windows=false
for preset in "${presets[@]}"; do
    case $preset in
        windows*) windows=true ;;
        *) native=true ;;
    esac
done
if $native; then
    scripts/deps.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
fi
if $windows; then
    # The 32-bit Wine comes from Debian's i386 architecture.
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo dpkg --add-architecture i386
        $sudo apt-get update -qq
    fi
    scripts/deps.sh "${WINDOWS_PACKAGES[@]}"
fi

build() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$(nproc)"
}

# The build running beside the tests: its process group, and its output.
next_build=""
next_log=$(mktemp)
trap '[ -z "$next_build" ] || kill -- -"$next_build" 2>/dev/null; rm -f "$next_log"' EXIT

echo "== ${presets[0]}: build"
build "${presets[0]}"
for i in "${!presets[@]}"; do
    preset=${presets[$i]}
    next=${presets[$((i + 1))]:-}
    if [ -n "$next" ]; then
        setsid -w nice -n 19 bash -c "$(declare -f build); build $next" >"$next_log" 2>&1 &
        next_build=$!
    fi
    echo "== $preset"
    ctest --preset "$preset" -j "$(nproc)"
    if [ -n "$next" ]; then
        # The tests are done: the build goes on at the usual priority where
        # that may be given back (as root).
        renice -n 0 -g "$next_build" >/dev/null 2>&1 || true
        status=0
        wait "$next_build" || status=$?
        next_build=""
        echo "== $next: build"
        cat "$next_log"
        [ $status -eq 0 ] || exit $status
    fi
done
