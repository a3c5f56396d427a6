#!/usr/bin/env bash
# A whole successful run of the Windows program (the stand-in's scenario
# `instant`) under Wine, beside a minimal Windows-API program with one window,
# a job on the default thread pool and the same hand-over: wall time of each,
# timed in turns in one run (hyperfine), on a private Xvfb display with
# openbox and one wineserver kept for the run. Goal: at most 1.2 x.
# Settings from the environment: RUNS (runs per command, 40), BUILD
# (build-bench-windows).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh "${WINDOWS_PACKAGES[@]}" hyperfine

runs=${RUNS:-40}
build=${BUILD:-build-bench-windows}
work=$(mktemp -d)
export WINEPREFIX=$PWD/$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k 2>/dev/null || true
    scripts/wine-display.sh stop "$work/display"
    rm -rf "$work"
}
trap cleanup EXIT

# Optimised, without the tests; the build's output is shown only when it fails.
if ! { cmake -S . -B "$build" --toolchain cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DTOLVEX_BUILD_BENCH=ON -DTOLVEX_BUILD_TESTS=OFF &&
    cmake --build "$build" -j 2 --target tolvex-send-data win32_reference_program; } \
    >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
fi

# Stripped, as the release ships the program; a vendor's PosAPI.dll carries
# no debugging information either, and Wine maps every byte of a module.
bin=$build/stripped
mkdir -p "$bin"
for module in tolvex-send-data.exe win32_reference_program.exe PosAPI.dll; do
    x86_64-w64-mingw32-strip -o "$bin/$module" "$build/bin/$module"
done

wineserver -k 2>/dev/null || true
scripts/wine-display.sh start "$work/display"
DISPLAY=$(cat "$work/display/display")
export DISPLAY
scripts/wine-prefix.sh </dev/null >/dev/null 2>&1
export POSAPI_STANDIN=instant
unset POSAPI_STANDIN_LOG
# The first program with a window starts Wine's desktop: not in the figures.
wine "$bin/win32_reference_program.exe"

echo "Machine: $(nproc) cores; load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
csv=$work/times.csv
hyperfine -N --warmup 5 --runs "$runs" --export-csv "$csv" \
    -n reference "wine $bin/win32_reference_program.exe" \
    -n program "wine $bin/tolvex-send-data.exe" >/dev/null 2>"$work/hyperfine.err" || {
    cat "$work/hyperfine.err" >&2
    exit 1
}
# command,mean,stddev,median,user,system,min,max (seconds)
awk -F, '
    $1 == "reference" { rm = $2; rd = $4 }
    $1 == "program" { pm = $2; pd = $4 }
    END {
        printf "%-36s %10s %10s %7s %8s  %s\n", "figure", "program", "anchor", "ratio", "goal", "verdict"
        printf "%-36s %7.1f ms %7.1f ms %7.2f %8s  %s\n", "whole run under Wine (mean)", pm * 1000, rm * 1000, pm / rm, "<= 1.20", pm / rm <= 1.2 ? "met" : "NOT met"
        printf "%-36s %7.1f ms %7.1f ms %7.2f %8s  %s\n", "whole run under Wine (median)", pd * 1000, rd * 1000, pd / rd, "<= 1.20", pd / rd <= 1.2 ? "met" : "NOT met"
    }' "$csv"
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
