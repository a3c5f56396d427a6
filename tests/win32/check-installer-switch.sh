#!/bin/sh
# Switching a till's architecture, as the refusal of a PosAPI.dll of the
# other architecture advises: the package of one architecture installed with
# the folder and the account given, then the other's over it given nothing,
# after the library has been swapped for one of that architecture. The
# folder and the account noted by the first (in its own registry view) are
# found by the second, which replaces it; and back again.
# Usage: check-installer-switch.sh THIS.msi THIS-PosAPI.dll OTHER.msi OTHER-PosAPI.dll
# Ends with 77 (skipped) when the other architecture's build is missing.
set -u
this=$1 this_library=$2 other=$3 other_library=$4
[ -f "$other" ] && [ -f "$other_library" ] || {
    echo "the other architecture's package or library is not built: $other"
    exit 77
}
failures=0
fail() {
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
export WINEPREFIX="$work/prefix"
trap 'wineserver -k 2>/dev/null; [ -n "${TOLVEX_KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
wineboot -i >/dev/null 2>&1 || fail "the Wine prefix cannot be made"
wineserver -w
for attempt in 1 2 3; do
    wine net start schedule >"$work/net.out" 2>&1 && break
    [ $attempt -eq 3 ] && fail "the Task Scheduler does not start: $(cat "$work/net.out")"
done
shop="$WINEPREFIX/drive_c/Shop PosAPI"
mkdir -p "$shop"
cashier=$(wine cmd /c 'echo %USERDOMAIN%\%USERNAME%' 2>/dev/null | tr -d '\r')
products() {
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /reg:64 2>/dev/null |
        tr -d '\r' | grep -c '\\{'
}

# install STEP PACKAGE LIBRARY [PROPERTY=VALUE...]: the library swapped in,
# the package installed; it must end with 0, in the shop's folder, for the
# cashier, as the only product.
install() {
    step=$1 package=$2
    cp "$3" "$shop/PosAPI.dll"
    shift 3
    status=0
    wine msiexec /i "$(winepath -w "$package")" /qn /l*v "$(winepath -w "$work/$step.log")" "$@" \
        >/dev/null 2>&1 || status=$?
    [ $status -eq 0 ] || fail "$step: exit status $status"
    grep -a -q -F "registered the scheduled task \"Tolvex Send Data\" for $cashier at " "$work/$step.log" ||
        fail "$step: the task is not registered for $cashier"
    [ -f "$shop/tolvex-send-data.exe" ] || fail "$step: the program is not beside PosAPI.dll"
    [ "$(products)" -le 1 ] || fail "$step: $(products) products installed"
}
install first "$this" "$this_library" 'POSAPIDIR=C:\Shop PosAPI' "CASHIER=$cashier"
install switched "$other" "$other_library"
install back "$this" "$this_library"

[ "$failures" -eq 0 ] && echo "either architecture's package finds the settings the other noted"
exit "$failures"
