#!/usr/bin/env bash
# Runs a group of GoogleTest cases (one suite) in as few processes as it can,
# with every failing case still named on a line of its own.
# Usage: run-gtest-group.sh PROGRAM FILTER
#
# One process runs the whole group. When it dies inside a case (a sanitizer's
# report, a crash, an abort), that case is named as failed and the cases after
# it go on in a new process, so that one fault cannot hide the others. When
# every case passed but the process failed as it ended (LeakSanitizer reports
# there), each case runs again alone to name the one at fault.
# Exits 77 when every case was skipped.
set -uo pipefail
program=$1
filter=$2

out=$(mktemp)
alone=$(mktemp)
trap 'rm -f "$out" "$alone"' EXIT

# The names after a gtest status tag such as " RUN      ".
names_after() {
    sed -n "s/^\[$1\] \([^ ,]*\).*/\1/p" "$out"
}

ran=()     # cases already started, by any process so far
failed=0
while :; do
    run_filter=$filter
    if [ ${#ran[@]} -gt 0 ]; then
        excluded=$(IFS=:; echo "${ran[*]}")
        # A filter is POSITIVE[-NEGATIVE]; names never hold a '-'.
        case $filter in
            *-*) run_filter="$filter:$excluded" ;;
            *) run_filter="$filter-$excluded" ;;
        esac
    fi
    "$program" --gtest_filter="$run_filter" 2>&1 | tee "$out"
    status=${PIPESTATUS[0]}
    mapfile -t started < <(names_after ' RUN      ')

    if grep -q '^\[==========\] .* ran\.' "$out"; then
        # The process went through all its cases.
        if [ "$status" -eq 0 ]; then
            [ $failed -ne 0 ] && exit 1
            if ! grep -q '^\[       OK \]' "$out" && grep -q '^\[  SKIPPED \]' "$out"; then
                exit 77
            fi
            exit 0
        fi
        grep -q '^\[  FAILED  \]' "$out" && exit 1
        echo "The process failed after its cases passed (status $status);" \
            "each case again in a process of its own:"
        for name in "${started[@]}"; do
            if ! "$program" --gtest_filter="$name" >"$alone" 2>&1; then
                cat "$alone"
                echo "[  FAILED  ] $name (failed in a process of its own)"
            fi
        done
        exit 1
    fi

    # The process ended inside a case: the last one it started.
    if [ ${#started[@]} -eq 0 ]; then
        echo "The test program ended before it ran a case (status $status)"
        exit 1
    fi
    echo "[  FAILED  ] ${started[-1]} (the process ended in this case, status $status)"
    failed=1
    ran+=("${started[@]}")
done
