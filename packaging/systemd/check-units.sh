#!/usr/bin/env bash
# The systemd units as systemd reads them, without a manager running:
# systemd-analyze verify (every directive known, the program found, the manual
# page there), the service's conditions with and without a display, the check
# that skips a run on a display that has gone, enabling the timer for every
# user (systemctl --global, into a scratch root), and the autostart entry.
# Usage: check-units.sh PROGRAM MANUAL-PAGE
set -u
program=$1 manual=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/check-faults.sh"
work=$(mktemp -d)
trap 'kill ${wayland:-} ${x_server:-} 2>/dev/null; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The units as the package installs them, with the built program in place of
# the installed one, which the service names by its full path.
mkdir -p "$work/units" "$work/man/man1"
sed "s|^\(ExecStart=.*\) /usr/bin/tolvex-send-data\$|\1 $program|; s|/usr/libexec/tolvex-send-data/|$here/|" \
    "$here/tolvex-send-data.service" >"$work/units/tolvex-send-data.service"
grep -q "^ExecStart=/.* $program\$" "$work/units/tolvex-send-data.service" ||
    fail "the service does not start /usr/bin/tolvex-send-data by an absolute path"
cp "$here/tolvex-send-data.timer" "$work/units/"
cp "$manual" "$work/man/man1/tolvex-send-data.1"

if ! MANPATH="$work/man" systemd-analyze --user verify \
    "$work/units/tolvex-send-data.service" "$work/units/tolvex-send-data.timer" \
    >"$work/verify.out" 2>&1 || [ -s "$work/verify.out" ]; then
    fail "systemd-analyze --user verify: $(cat "$work/verify.out")"
fi

# A run that outlasts its limit (timeout's, which ends it with the program's
# own status) gives way before the timer's next run is due, and the SIGTERM
# that ends it is never followed by SIGKILL, from timeout or from systemd.
setting() { sed -n "s/^$1=//p" "$here/$2" | tail -n 1; }
read -r timeout preserve duration _ <<<"$(setting ExecStart tolvex-send-data.service)"
[ "$timeout $preserve" = "/usr/bin/timeout --preserve-status" ] ||
    fail "the service's limit is not timeout --preserve-status, which keeps the program's status"
limit=$(systemd-analyze timespan "$duration" 2>/dev/null | sed -n 's/^ *μs: //p')
elapses=$(systemd-analyze calendar --iterations=2 "$(setting OnCalendar tolvex-send-data.timer)" |
    sed -n 's/^ *\(Next elapse\|Iter. #2\): //p')
period=$((($(date -d "$(sed -n 2p <<<"$elapses")" +%s) - $(date -d "$(sed -n 1p <<<"$elapses")" +%s)) * 1000000))
[ -n "$limit" ] && [ "$limit" -gt 0 ] && [ "$limit" -lt "$period" ] ||
    fail "TimeoutStartSec= (${limit:-none} µs) is not under the timer's period ($period µs)"
for timeout in TimeoutStartSec TimeoutStopSec; do
    [ "$(setting $timeout tolvex-send-data.service)" = infinity ] ||
        fail "$timeout= is not infinity: systemd could fail a run that sent, or SIGKILL an upload"
done

# The service's conditions as a user manager evaluates them against its own
# environment: skipped without a display of either kind.
for display in "none" "DISPLAY=:0" "WAYLAND_DISPLAY=wayland-0" "DISPLAY=:0 WAYLAND_DISPLAY=wayland-0"; do
    expected=succeeded
    [ "$display" = none ] && expected=failed && display=
    # shellcheck disable=SC2086 # one assignment a word
    env -u DISPLAY -u WAYLAND_DISPLAY $display SYSTEMD_UNIT_PATH="$work/units:" \
        systemd-analyze --user condition --unit=tolvex-send-data.service >"$work/condition.out" 2>&1
    grep -qx "Conditions $expected." "$work/condition.out" ||
        fail "with ${display:-no display} the conditions should have $expected: $(cat "$work/condition.out")"
done

# Enabled for every user: the timer is wanted by each user manager's timers.
mkdir -p "$work/root/etc/systemd/user"
cp "$here/tolvex-send-data.service" "$here/tolvex-send-data.timer" "$work/root/etc/systemd/user/"
systemctl --global --root="$work/root" enable tolvex-send-data.timer >/dev/null 2>&1 ||
    fail "systemctl --global enable failed"
[ -L "$work/root/etc/systemd/user/timers.target.wants/tolvex-send-data.timer" ] ||
    fail "systemctl --global enable made no link in timers.target.wants"

# The run at log-in: the entry runs the package's step, and desktops pass it
# over once the step is gone (TryExec=).
autostart=$here/tolvex-send-data-autostart.desktop
desktop-file-validate "$autostart" >"$work/validate.out" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/validate.out")"
step=/usr/libexec/tolvex-send-data/log-in
grep -qx "TryExec=$step" "$autostart" && grep -qx "Exec=$step" "$autostart" ||
    fail "the autostart entry does not run $step, or does not try it first"

# The display check that skips a run, against the display each case gives:
# none, an X server's socket, one that has gone, a session's authority file
# that has gone, a Wayland socket, a display over the network.
mkdir -p "$work/wayland"
bind() { exec python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1].replace("@", "\0", 1)); time.sleep(60)' "$1"; }
bind "$work/wayland/wayland-0" &
wayland=$!
# An X server's socket in the abstract namespace, on a display number of its own.
live=$((4000 + $$ % 1000))
bind "@/tmp/.X11-unix/X$live" &
x_server=$!
within() { for _ in $(seq 50); do "$@" && return; sleep 0.1; done; return 1; }
within test -S "$work/wayland/wayland-0" && within grep -q "@/tmp/.X11-unix/X$live\$" /proc/net/unix ||
    fail "the test's sockets did not come up"
touch "$work/xauthority"
while read -r expected case; do
    status=0
    # shellcheck disable=SC2086 # one assignment a word
    env -i XDG_RUNTIME_DIR="$work/wayland" $case "$here/display-present" || status=$?
    want=0
    [ "$expected" = gone ] && want=1
    [ "$status" = "$want" ] || fail "display-present with '$case' ended with $status, not $want"
done <<EOF
gone  NO_DISPLAY=1
there DISPLAY=:$live
there DISPLAY=unix:$live.0
gone  DISPLAY=:$((live + 1))
there DISPLAY=:$live XAUTHORITY=$work/xauthority
gone  DISPLAY=:$live XAUTHORITY=$work/gone/xauthority
there WAYLAND_DISPLAY=wayland-0
there WAYLAND_DISPLAY=$work/wayland/wayland-0
gone  WAYLAND_DISPLAY=wayland-1
there DISPLAY=localhost:10.0
EOF

[ "$failures" -eq 0 ] && echo "the systemd examples are as systemd reads them"
exit "$failures"
