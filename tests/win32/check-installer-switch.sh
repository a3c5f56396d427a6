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
. "$(dirname "$0")/installer-prefix.sh"
mkdir -p "$shop"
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
    installed "$step" "$cashier" "$package" "$step.log" "$@"
    [ -f "$shop/tolvex-send-data.exe" ] || fail "$step: the program is not beside PosAPI.dll"
    [ "$(products)" -le 1 ] || fail "$step: $(products) products installed"
}
install first "$this" "$this_library" 'POSAPIDIR=C:\Shop PosAPI' "CASHIER=$cashier"
install switched "$other" "$other_library"
install back "$this" "$this_library"

[ "$failures" -eq 0 ] && echo "either architecture's package finds the settings the other noted"
exit "$failures"
