#!/usr/bin/env bash
# The timer and the service, run by a systemd user manager of the test's own as
# in a cashier's session, every 6 seconds instead of every hour and with a
# 3-second limit instead of 55 minutes (a drop-in for each, as the README
# shows):
#  - without a display a run is skipped, not failed;
#  - a failed window's run ends at the limit (SIGTERM, status 1) and the next
#    run starts within the next interval;
#  - an upload in progress at the limit (the stand-in's slow-upload, 8 s) is
#    waited for and ends with status 0, and the interval missed meanwhile makes
#    one run as soon as it has ended;
#  - a run that finds another in progress ends with 2, which status shows, and
#    the service is not failed;
#  - the timer switched off, and its stamp cleared, as the README says;
#  - the autostart entry's run at log-in only while the timer is enabled.
# Where PID 1 is no systemd, a user manager refuses to start, and one that
# starts anyway takes over every process of the cgroup it finds itself in. So
# it runs in a cgroup subtree of its own, in a cgroup and mount namespace where
# the cgroup file systems are mounted afresh, rooted at that subtree, and where
# /run/systemd/system exists: it sees and moves none but its own processes.
# That needs root; the test is skipped (exit 77), saying why, where it cannot
# be had.
# Usage: check-timer.sh PROGRAM SOURCE-DIR
set -uo pipefail
program=$1 source=$2
. "$source/scripts/check-faults.sh"
readonly interval=6 limit=3 upload=8 title='^Tolvex Send Data$'

[ "$(id -u)" = 0 ] || skip "a manager of the test's own needs root (cgroup subtree, mount namespace)"
[ "$(cat /proc/1/comm)" != systemd ] ||
    skip "PID 1 is systemd: its cgroups are its own, and the user's own manager runs the units"
command -v unshare >/dev/null || skip "no unshare"
[ -x /lib/systemd/systemd ] || skip "no /lib/systemd/systemd"

# The cgroup hierarchies a manager uses: cgroup2 alone, or systemd's named
# hierarchy beside it. Each gets a subtree under this process's own cgroup.
hierarchies=()
case $(stat -fc %T /sys/fs/cgroup) in
cgroup2fs) hierarchies=("/sys/fs/cgroup cgroup2 - 0::") ;;
tmpfs)
    [ "$(stat -fc %T /sys/fs/cgroup/systemd 2>/dev/null)" = cgroupfs ] ||
        skip "no cgroup2 and no systemd cgroup hierarchy"
    hierarchies=("/sys/fs/cgroup/systemd cgroup none,name=systemd :name=systemd:")
    [ "$(stat -fc %T /sys/fs/cgroup/unified 2>/dev/null)" = cgroup2fs ] &&
        hierarchies+=("/sys/fs/cgroup/unified cgroup2 - 0::")
    ;;
*) skip "no cgroup file system at /sys/fs/cgroup" ;;
esac

work=$(mktemp -d)
subtrees=()
cleanup() {
    # Everything that ran in the subtrees ends with them, then they go.
    for _ in $(seq 50); do
        local left=0
        for subtree in "${subtrees[@]}"; do
            for pid in $(find "$subtree" -name cgroup.procs -exec cat {} + 2>/dev/null); do
                kill -9 "$pid" 2>/dev/null
                left=1
            done
        done
        [ $left = 0 ] && break
        sleep 0.1
    done
    for subtree in "${subtrees[@]}"; do
        find "$subtree" -depth -type d -exec rmdir {} + 2>/dev/null
    done
    "$source/scripts/wine-display.sh" stop "$work/display" >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

procs=()
mounts=""
for hierarchy in "${hierarchies[@]}"; do
    read -r point type options line <<<"$hierarchy"
    own=$(grep -F "$line" /proc/self/cgroup | head -n 1 | cut -d: -f3-)
    subtree="$point${own%/}/tolvex-timer-test-$$"
    mkdir "$subtree" || skip "cannot make a cgroup at $subtree"
    subtrees+=("$subtree")
    procs+=("$subtree/cgroup.procs")
    [ "$options" = - ] && options=
    mounts+="mkdir -p $point; mount -t $type ${options:+-o $options} cgroup $point
[ \"\$(wc -l <$point/cgroup.procs)\" -lt 5 ] && ! grep -qx 1 $point/cgroup.procs || exit 3
"
done

# The files as the package and the README lay them out: the units where
# systemd looks for a package's user units (here a folder in their place),
# and the user's own drop-ins in a home of the test's own.
home=$work/home
units=$home/.config/systemd/user
packaged=$work/lib-systemd-user
mkdir -p "$units" "$packaged" "$work/targets" && mkdir -m 700 "$work/run"
cp "$source/packaging/systemd/tolvex-send-data.service" "$source/packaging/systemd/tolvex-send-data.timer" "$packaged/"
for target in default basic sysinit sockets paths timers shutdown graphical-session; do
    printf '[Unit]\nDescription=%s\n' "$target" >"$work/targets/$target.target"
done
# The session's bus, as a desktop session has it (some verbs of systemctl,
# clean among them, need it): started on demand through its socket.
for unit in dbus.socket dbus.service session.slice; do
    [ -f "/usr/lib/systemd/user/$unit" ] && ln -s "/usr/lib/systemd/user/$unit" "$work/targets/"
done
mkdir "$units/tolvex-send-data.timer.d" "$units/tolvex-send-data.service.d"
# Another schedule: the empty OnCalendar= clears the hourly one.
printf '[Timer]\nOnCalendar=\nOnCalendar=*:*:0/%s\nAccuracySec=1s\nRandomizedDelaySec=0\n' \
    "$interval" >"$units/tolvex-send-data.timer.d/interval.conf"
# The built program against the stand-in; the limit in seconds; each run's
# start and end written down, with how it ended.
cat >"$units/tolvex-send-data.service.d/test.conf" <<EOF
[Service]
ExecStart=
ExecStart=$program
TimeoutStartSec=$limit
ExecStartPre=/bin/sh -c 'date +%%s.%%N >>$work/starts'
ExecStopPost=/bin/sh -c 'echo "\$\$SERVICE_RESULT \$\$EXIT_CODE \$\$EXIT_STATUS \$\$(date +%%s.%%N)" >>$work/ends'
EOF

environment=(PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/run"
             XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
             SYSTEMD_UNIT_PATH="$units:$packaged:$work/targets")
cat >"$work/manager.sh" <<EOF
set -u
mount -t tmpfs -o mode=755 tmpfs /sys/fs/cgroup || exit 3
$mounts
mount -t tmpfs tmpfs /run/systemd && mkdir /run/systemd/system || exit 3
exec env -i ${environment[*]} /lib/systemd/systemd --user
EOF
setsid bash -c 'for procs in "${@:2}"; do echo $$ >"$procs"; done
exec unshare --cgroup --mount --propagation private bash "$1"' _ "$work/manager.sh" "${procs[@]}" \
    </dev/null >"$work/manager.log" 2>&1 &
disown # ended with its subtree

user() { env "${environment[@]}" systemctl --user "$@"; }
property() { user show -P "$2" "$1"; }
lines() { [ -f "$1" ] && wc -l <"$1" || echo 0; }
has_lines() { [ "$(lines "$1")" -ge "$2" ]; }
line() { sed -n "${2}p" "$1"; }
seconds_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }
window_shown() { DISPLAY=$display xdotool search --name "$title" >/dev/null 2>&1; }
window_gone() { ! window_shown; }
logged() { grep -q "^$2" "$1" 2>/dev/null; }
conditions_checked() { [ "$(property tolvex-send-data.service ConditionTimestampMonotonic)" != 0 ]; }

if ! within 10 user show -P Version >/dev/null 2>&1; then
    cat "$work/manager.log"
    skip "the test's own user manager did not start (above)"
fi
"$source/scripts/wine-display.sh" start "$work/display" >/dev/null 2>&1 || skip "Xvfb did not start"
display=$(cat "$work/display/display")

echo "== without a display: skipped, not failed"
user start dbus.socket 2>/dev/null
user daemon-reload
user enable --now tolvex-send-data.timer >/dev/null 2>&1 || fail "enable --now failed"
timers=$(user list-timers tolvex-send-data.timer --no-pager 2>&1)
grep -q 'tolvex-send-data.timer *tolvex-send-data.service' <<<"$timers" || fail "list-timers: $timers"
within $((2 * interval + 2)) conditions_checked ||
    fail "the timer did not start the service in two intervals"
[ "$(property tolvex-send-data.service ConditionResult)" = no ] || fail "the conditions held without a display"
[ "$(property tolvex-send-data.service ActiveState)" = inactive ] ||
    fail "the service is $(property tolvex-send-data.service ActiveState), not inactive"
[ "$(lines "$work/starts")" = 0 ] || fail "the program ran without a display"
[ -z "$(user list-units --failed --plain --no-legend)" ] || fail "failed units: $(user list-units --failed --plain --no-legend)"

echo "== a failed window: ended at the limit, and the next run within an interval"
user set-environment DISPLAY="$display" POSAPI_STANDIN=upload-refused POSAPI_STANDIN_LOG="$work/refused.log"
if within $((2 * interval + 2)) has_lines "$work/starts" 1 && within 10 window_shown; then
    within $((limit + 5)) has_lines "$work/ends" 1 || fail "the failed run did not end at the limit"
    read -r result code status ended <<<"$(line "$work/ends" 1)"
    [ "$result $code $status" = "timeout exited 1" ] ||
        fail "the failed run ended as '$result $code $status', not 'timeout exited 1'"
    lasted=$(seconds_between "$(line "$work/starts" 1)" "$ended")
    at_most "$limit" "$lasted" && at_most "$lasted" $((limit + 3)) || fail "the failed run lasted ${lasted}s, not ${limit}s"
    within 5 window_gone || fail "the failed window is still there"
    if within $((interval + 2)) has_lines "$work/starts" 2; then
        echo "next run $(seconds_between "$ended" "$(line "$work/starts" 2)")s after the failed one ended"
    else
        fail "no new run within the next interval after the failed run ended"
    fi
else
    fail "no failed window within two intervals"
fi
user stop tolvex-send-data.timer
timeout 30 env "${environment[@]}" systemctl --user stop tolvex-send-data.service
user reset-failed tolvex-send-data.service

echo "== an upload at the limit: waited for; the interval missed meanwhile runs at once after it"
rm -f "$work/starts" "$work/ends"
user set-environment POSAPI_STANDIN=slow-upload POSAPI_STANDIN_LOG="$work/upload.log"
user start tolvex-send-data.timer
if within $((2 * interval + 2)) logged "$work/upload.log" "sendData start"; then
    user set-environment POSAPI_STANDIN=instant # the next run sends at once
    within $((upload + limit + 5)) has_lines "$work/ends" 1 || fail "the uploading run did not end"
    read -r result code status ended <<<"$(line "$work/ends" 1)"
    [ "$result $code $status" = "timeout exited 0" ] ||
        fail "the uploading run ended as '$result $code $status', not 'timeout exited 0'"
    lasted=$(seconds_between "$(line "$work/starts" 1)" "$ended")
    at_most "$upload" "$lasted" || fail "the uploading run ended after ${lasted}s, before its ${upload}s upload returned"
    logged "$work/upload.log" "sendData return" || fail "the upload did not return"
    if within 3 has_lines "$work/starts" 2; then
        after=$(seconds_between "$ended" "$(line "$work/starts" 2)")
        at_most "$after" 2 || fail "the missed interval's run came ${after}s after the upload's end, not at once"
        within 10 has_lines "$work/ends" 2 && [ "$(line "$work/ends" 2 | cut -d' ' -f1-3)" = "success exited 0" ] ||
            fail "the next run did not send: $(line "$work/ends" 2)"
    else
        fail "no run at once for the interval missed during the upload"
    fi
else
    fail "no upload within two intervals"
fi
user stop tolvex-send-data.timer

echo "== another run in progress: status 2, not failed"
user start tolvex-send-data.timer # as in a session, where it keeps the service's last run
by_hand_log=$work/by-hand.log
DISPLAY=$display POSAPI_STANDIN=upload-refused POSAPI_STANDIN_LOG=$by_hand_log "$program" &
by_hand=$!
if within 15 logged "$by_hand_log" "sendData"; then
    user start tolvex-send-data.service || fail "the service failed beside a run in progress"
    status=$(user status tolvex-send-data.service --no-pager 2>&1)
    grep -q 'Main PID: .*(code=exited, status=2)' <<<"$status" || fail "status does not show exit status 2: $status"
    ! user is-failed --quiet tolvex-send-data.service || fail "status 2 marked the service failed"
else
    fail "the run by hand did not reach its upload"
fi
kill "$by_hand" 2>/dev/null
wait "$by_hand" 2>/dev/null

echo "== switched off, its stamp cleared"
stamp=$home/.local/share/systemd/timers/stamp-tolvex-send-data.timer
[ -e "$stamp" ] || fail "Persistent=true left no stamp at $stamp"
user disable --now tolvex-send-data.timer >/dev/null 2>&1 || fail "disable --now failed"
user clean --what=state tolvex-send-data.timer || fail "clean --what=state failed"
[ ! -e "$stamp" ] || fail "the stamp is still there after clean"
[ ! -e "$units/timers.target.wants/tolvex-send-data.timer" ] || fail "the timer is still enabled"

echo "== the run at log-in: only for a user whose timer is enabled"
# The autostart entry's command as the desktop runs it at log-in.
autostart=$(sed -n 's/^Exec=//p' "$source/packaging/systemd/tolvex-send-data-autostart.desktop")
log_in() { env "${environment[@]}" bash -c 'eval "$1"' _ "$autostart"; }
runs=$(lines "$work/starts")
log_in
sleep 2
[ "$(lines "$work/starts")" = "$runs" ] || fail "the autostart entry started a run while the timer is disabled"
user enable tolvex-send-data.timer >/dev/null 2>&1
log_in
within 10 has_lines "$work/starts" $((runs + 1)) || fail "the autostart entry started no run with the timer enabled"
user disable tolvex-send-data.timer >/dev/null 2>&1

[ "$failures" -eq 0 ] && echo "the timer and the service run as the README says"
exit "$failures"
