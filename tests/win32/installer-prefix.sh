# The Wine prefix of one installer test, sourced by check-installer*.sh:
# made anew in a folder of its own ($work) with the Task Scheduler started;
# fail() counts a failure, msiexec() and installed() install, logged() reads
# the log. The
# prefix's server ends with the test, and the folder goes with it.
failures=0
fail() {
    printf 'FAIL: %s\n' "$*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
export WINEPREFIX="$work/prefix"
# TOLVEX_KEEP_WORK keeps the prefix and the logs for a look afterwards.
trap 'wineserver -k 2>/dev/null; [ -n "${TOLVEX_KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
wineboot -i >/dev/null 2>&1 || fail "the Wine prefix cannot be made"
# Windows' Task Scheduler always runs; Wine's starts on demand, and not while
# the services that making the prefix started are still settling (net then
# says "Service request timeout"): once they have ended, it starts at once.
wineserver -w
for attempt in 1 2 3; do
    wine net start schedule >"$work/net.out" 2>&1 && break
    [ $attempt -eq 3 ] && fail "the Task Scheduler does not start: $(cat "$work/net.out")"
done
shop="$WINEPREFIX/drive_c/Shop PosAPI"
# Wine knows its own user's account, as COMPUTER\user.
cashier=$(wine cmd /c 'echo %USERDOMAIN%\%USERNAME%' 2>/dev/null | tr -d '\r')

# msiexec PACKAGE LOG [PROPERTY=VALUE...]: installs silently, logging to
# $work/LOG; its exit status is msiexec's.
msiexec() {
    msi=$1 log=$2
    shift 2
    wine msiexec /i "$(winepath -w "$msi")" /qn /l*v "$(winepath -w "$work/$log")" "$@" \
        >/dev/null 2>&1
}
logged() { grep -a -q -F "$2" "$work/$1"; }
# installed STEP WHO PACKAGE LOG [PROPERTY=VALUE...]: the installation ends
# with 0 and registers the task for WHO at the till's own minute.
installed() {
    step=$1 who=$2
    shift 2
    status=0
    msiexec "$@" || status=$?
    [ $status -eq 0 ] || fail "$step: exit status $status"
    logged "$2" "registered the scheduled task \"Tolvex Send Data\" for $who at " ||
        fail "$step: no task registered for $who at a minute of the hour"
}
