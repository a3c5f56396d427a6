#!/usr/bin/env bash
# Runs every benchmark beside its anchor and prints each figure with its ratio:
#   - a whole successful run of the program (stand-in scenario `instant`) beside
#     the minimal Qt program: wall and CPU time (hyperfine) and peak memory
#     (/usr/bin/time), on Qt's offscreen platform and under Xvfb;
#   - the UI thread's responsiveness during an 8 s upload (`slow-upload`);
#   - the reply lookup beside a DOM-building JSON reader.
# Settings from the environment: RUNS (hyperfine runs per command, 60),
# MEMORY_RUNS (runs per command for the peak memory, 15), BUILD (build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh "${BUILD_PACKAGES[@]}" libbenchmark-dev rapidjson-dev hyperfine time xvfb

runs=${RUNS:-60}
memory_runs=${MEMORY_RUNS:-15}
build=${BUILD:-build-bench}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# The build's output is shown only when it fails.
if ! { cmake --preset bench -B "$build" &&
    cmake --build "$build" -j 2 --target tolvex-send-data qt_reference_program \
        responsiveness_benchmark outcome_latency_benchmark lookup_benchmark; } >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
fi
program=$build/app/qt/tolvex-send-data
reference=$build/bench/window/qt_reference_program
responsiveness=$build/bench/window/responsiveness_benchmark
outcome_latency=$build/bench/window/outcome_latency_benchmark
lookup=$build/bench/lookup_benchmark

# Both programs run in the same setting: the stand-in's instant scenario (the
# reference ignores it) and a private runtime directory, which Qt asks for.
export POSAPI_STANDIN=instant XDG_RUNTIME_DIR=$work/runtime
unset POSAPI_STANDIN_LOG
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No session bus: without an address, libdbus would start one for the X
# display at each run (where dbus-x11 is installed), which outlives the run.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tolvex-bench-no-session-bus

# Xvfb picks a free display and tells its number through a pipe. Without
# -noreset it waits about 23 ms at each new connection.
exec 3< <(Xvfb -displayfd 1 -noreset -nolisten tcp -screen 0 1024x768x24 2>/dev/null)
pids+=($!)
read -r -t 10 display_number <&3
xvfb_display=":$display_number"

row() { printf '%-44s %12s %12s %8s %8s  %s\n' "$@"; }
# verdict <ratio> <limit> <at most|at least>
verdict() {
    awk -v r="$1" -v l="$2" -v way="$3" \
        'BEGIN { ok = (way == "at most") ? r <= l : r >= l; print ok ? "met" : "NOT met" }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "Machine: $(nproc) cores; load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
row "figure" "program" "anchor" "ratio" "goal" "verdict"

# run_platform <name> <QT_QPA_PLATFORM> [DISPLAY]
run_platform() {
    local name=$1 csv=$work/$1.csv
    export QT_QPA_PLATFORM=$2
    if [ $# -ge 3 ]; then export DISPLAY=$3; else unset DISPLAY; fi

    # Its notes on outliers say only that the machine is busy: the load shows that.
    if ! hyperfine -N --warmup 5 --runs "$runs" --export-csv "$csv" \
        -n reference "$reference" -n program "$program" >/dev/null 2>"$work/hyperfine.err"; then
        cat "$work/hyperfine.err" >&2
        exit 1
    fi
    # command,mean,stddev,median,user,system,min,max (seconds)
    local ref prog
    ref=$(grep '^reference,' "$csv")
    prog=$(grep '^program,' "$csv")
    local field
    for field in mean median; do
        local column=2
        [ "$field" = median ] && column=4
        local p r
        p=$(echo "$prog" | awk -F, -v c=$column '{ printf "%.1f", $c * 1000 }')
        r=$(echo "$ref" | awk -F, -v c=$column '{ printf "%.1f", $c * 1000 }')
        local q
        q=$(ratio "$p" "$r")
        row "wall time, $name ($field)" "$p ms" "$r ms" "$q" "<= 1.20" "$(verdict "$q" 1.2 "at most")"
    done
    local pc rc q
    pc=$(echo "$prog" | awk -F, '{ printf "%.1f", ($5 + $6) * 1000 }')
    rc=$(echo "$ref" | awk -F, '{ printf "%.1f", ($5 + $6) * 1000 }')
    q=$(ratio "$pc" "$rc")
    row "CPU time (user+system), $name (mean)" "$pc ms" "$rc ms" "$q" "<= 1.20" "$(verdict "$q" 1.2 "at most")"

    # Peak memory: the median of several runs, taken in turns.
    local i
    : >"$work/rss-program"
    : >"$work/rss-reference"
    for ((i = 0; i < memory_runs; ++i)); do
        /usr/bin/time -f %M -a -o "$work/rss-reference" "$reference" >/dev/null 2>&1
        /usr/bin/time -f %M -a -o "$work/rss-program" "$program" >/dev/null 2>&1
    done
    local pm rm
    pm=$(sort -n "$work/rss-program" | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1024 }')
    rm=$(sort -n "$work/rss-reference" | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1024 }')
    q=$(ratio "$pm" "$rm")
    row "peak memory, $name (median)" "$pm MiB" "$rm MiB" "$q" "<= 1.10" "$(verdict "$q" 1.1 "at most")"

    # Responsiveness while the library works for 8 s; its own scenario.
    local out=$work/responsiveness-$name
    POSAPI_STANDIN=slow-upload "$responsiveness" >"$out"
    value() { awk -v k="$1" '$1 == k { print $2 }' "$out"; }
    local gap
    gap=$(value tick_gap.max_ms)
    row "UI stall, $name: longest timer gap" "$(printf '%.1f' "$gap") ms" "" "" "< 20 ms" \
        "$(awk -v g="$gap" 'BEGIN { print g < 20 ? "met" : "NOT met" }')"
    row "UI stall, $name: timer gap p99" "$(printf '%.1f' "$(value tick_gap.p99_ms)") ms" \
        "5.0 ms" "$(ratio "$(value tick_gap.p99_ms)" 5)" "" ""
    row "dots, $name: steps per second" "$(value step_rate_per_s)" "30.30" \
        "$(ratio "$(value step_rate_per_s)" 30.30)" "" ""
    row "dots, $name: step interval p99 / max" \
        "$(printf '%.1f/%.1f' "$(value step_gap.p99_ms)" "$(value step_gap.max_ms)") ms" "33.0 ms" "" "" ""
    row "dots, $name: step interval variation (CV)" "$(printf '%.1f %%' "$(awk -v v="$(value step_gap_cv)" 'BEGIN { print v * 100 }')")" \
        "" "" "" ""

    # A failed upload whose text is 10 MB: the UI thread's longest stall, and
    # how soon the outcome is drawn after a refusing reply (two frames: 33 ms).
    local outcome=$work/outcome-$name
    "$outcome_latency" >"$outcome"
    figure() { awk -v k="$1" '$1 == k { print $2 }' "$outcome"; }
    local kind f
    for kind in failed refused; do
        f=$(figure "stall_ms.$kind.10MB")
        row "UI stall, $name: 10 MB message, $kind" "$(printf '%.1f' "$f") ms" "" "" "< 20 ms" \
            "$(awk -v g="$f" 'BEGIN { print g < 20 ? "met" : "NOT met" }')"
    done
    f=$(figure outcome_ms.refused.10MB)
    row "outcome drawn, $name: 10 MB refusal" "$(printf '%.1f' "$f") ms" "" "" "<= 33 ms" \
        "$(awk -v g="$f" 'BEGIN { print g <= 33 ? "met" : "NOT met" }')"
}

run_platform offscreen offscreen
run_platform Xvfb xcb "$xvfb_display"

# The lookup beside RapidJSON's DOM parse and lookup of the same UTF-16 text:
# the ratio is RapidJSON's time over ours (1 or more: at least as fast).
lookup_csv=$work/lookup.csv
"$lookup" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null >"$lookup_csv"
median_of() { awk -F, -v n="\"$1_median\"" '$1 == n { print $4, $5 }' "$lookup_csv"; }
for pair in "check reply:CheckReply:CheckReply" "1 MB reply:LargeReply:LargeReply" \
    "1 MB reply, CR LF breaks:LargeReplyWithLineBreaks:LargeReply" \
    "1,000,000 levels deep:DeepReply:DeepReply"; do
    IFS=: read -r label ours_name theirs_name <<<"$pair"
    read -r ours unit <<<"$(median_of "Ours_$ours_name")"
    read -r theirs _ <<<"$(median_of "RapidJson_$theirs_name")"
    q=$(ratio "$theirs" "$ours")
    row "lookup, $label (CPU time)" "$(printf '%.3g' "$ours") $unit" \
        "$(printf '%.3g' "$theirs") $unit" "$q" ">= 1.00" "$(verdict "$q" 1 "at least")"
done

echo
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Anchors: the minimal Qt program (time, memory); the design frame rate of the"
echo "dots, 30 per second, and the probe's 5 ms period (responsiveness); RapidJSON (lookup)."
