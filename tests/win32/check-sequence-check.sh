#!/bin/sh
# The build's check of the package's action sequence (check-sequences.py)
# passes the built package's tables and fails each doctored copy: a rollback
# partner removed, one moved after its action, RemoveExistingProducts moved
# back before InstallInitialize (where Windows Installer would not roll the
# removal back), and a check moved into the installation script.
# Usage: check-sequence-check.sh CHECK.py PACKAGE.msi REMOVE_EXISTING_AT
set -u
check=$1 package=$2 at=$3
failures=0
fail() {
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/built"
for table in InstallExecuteSequence CustomAction; do
    # msiinfo writes CR LF line ends; the sed lines below want LF.
    msiinfo export "$package" $table | tr -d '\r' >"$work/built/$table.idt" ||
        fail "msiinfo cannot export $table"
done
python3 "$check" "$work/built" "$at" >"$work/out" || fail "the built package fails: $(cat "$work/out")"

# doctored NAME EXPECTED SED: the built tables with SED applied to the
# sequence; the check must fail and say EXPECTED.
doctored() {
    cp -r "$work/built" "$work/$1"
    sed -i "$3" "$work/$1/InstallExecuteSequence.idt"
    if python3 "$check" "$work/$1" "$at" >"$work/out"; then
        fail "$1: the check passes"
    else
        grep -q -F "$2" "$work/out" || fail "$1: the check says $(cat "$work/out"), not $2"
    fi
}
tab=$(printf '\t')
doctored no-rollback 'RegisterTask (6500) has no rollback action RegisterTaskRollback' \
    "/^RegisterTaskRollback$tab/d"
doctored rollback-after 'RemoveTaskRollback (1520) comes after RemoveTask' \
    "s/^\\(RemoveTaskRollback$tab.*$tab\\)[0-9]*\$/\\11520/"
doctored removal-moved "RemoveExistingProducts is at 1401, not $at" \
    "s/^\\(RemoveExistingProducts$tab.*$tab\\)[0-9]*\$/\\11401/"
doctored check-in-script 'CheckAccount (1550) checks after InstallInitialize' \
    "s/^\\(CheckAccount$tab.*$tab\\)[0-9]*\$/\\11550/"

[ "$failures" -eq 0 ] && echo "the sequence check passes the built package and fails each doctored one"
exit "$failures"
