#!/usr/bin/env bash
# The timer and the service, run by a systemd user manager of the test's own as
# in a cashier's session, every 6 seconds instead of every hour and with a
# 3-second limit instead of 55 minutes (a drop-in for each, as
# docs/scheduling.md shows):
#  - without a display a run is skipped, not failed;
#  - a failed window's run ends at the limit (SIGTERM, status 1, the unit
#    failed) and the next run starts within the next interval;
#  - an upload in progress at the limit (the stand-in's slow-upload, 8 s) is
#    waited for and ends with status 0, the unit not failed, and the interval
#    missed meanwhile makes one run as soon as it has ended;
#  - a run that finds another in progress ends with 2, which status shows, and
#    the service is not failed;
#  - the timer switched off;
#  - the autostart entry's step at log-in, in a session whose manager got no
#    display from the desktop: nothing while the timer is off, and with it on
#    the display passed on and one run that sends;
#  - a display that has gone since: the run skipped, nothing failed;
#  - the entry as GNOME and Plasma run it (systemd-xdg-autostart-generator):
#    no failed unit for a user whose timer is off, no unit once it is removed;
#  - the cron line of docs/scheduling.md: the manager's display, and the limit;
# then with the package's own hourly timer, in managers started anew:
#  - a log-in makes one cycle, not two, and no catch-up;
#  - the offsets within the hour that systemd gives 24 machine ids.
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
# The program and the stand-in library as copies of their own, as the build
# lays them side by side: a run holds the guard of its library file, so these
# runs take no turns with the other tests' runs of the built ones.
mkdir -p "$work/copy/app/qt" "$work/copy/standin"
cp "$program" "$work/copy/app/qt/"
cp "$(dirname "$program")/../../standin/libPosAPI.so" "$work/copy/standin/"
program=$work/copy/app/qt/$(basename "$program")
subtrees=()
# Ends everything that runs in the subtrees.
end_subtrees() {
    for _ in $(seq 50); do
        local left=0
        for subtree in "${subtrees[@]}"; do
            for pid in $(find "$subtree" -name cgroup.procs -exec cat {} + 2>/dev/null); do
                kill -9 "$pid" 2>/dev/null
                left=1
            done
        done
        [ $left = 0 ] && return
        sleep 0.1
    done
}
cleanup() {
    # Everything that ran in the subtrees ends with them, then they go.
    end_subtrees
    for subtree in "${subtrees[@]}"; do
        find "$subtree" -depth -type d -exec rmdir {} + 2>/dev/null
    done
    "$source/scripts/wine-display.sh" stop "$work/display" >/dev/null 2>&1
    "$source/scripts/wine-display.sh" stop "$work/gone" >/dev/null 2>&1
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

# The files as the package and docs/scheduling.md lay them out: the units where
# systemd looks for a package's user units (here a folder in their place),
# and the user's own drop-ins in a home of the test's own.
home=$work/home
units=$home/.config/systemd/user
packaged=$work/lib-systemd-user
mkdir -p "$units" "$packaged" "$work/targets" && mkdir -m 700 "$work/run"
# The service's steps from the sources, where the package has them in /usr/libexec.
sed "s|/usr/libexec/tolvex-send-data/|$source/packaging/systemd/|" \
    "$source/packaging/systemd/tolvex-send-data.service" >"$packaged/tolvex-send-data.service"
cp "$source/packaging/systemd/tolvex-send-data.timer" "$packaged/"
for target in default basic sysinit sockets paths timers shutdown graphical-session; do
    printf '[Unit]\nDescription=%s\n' "$target" >"$work/targets/$target.target"
done
# The session's bus, as a desktop session has it (some verbs of systemctl,
# clean among them, need it): started on demand through its socket.
for unit in dbus.socket dbus.service session.slice app.slice; do
    [ -f "/usr/lib/systemd/user/$unit" ] && ln -s "/usr/lib/systemd/user/$unit" "$work/targets/"
done
mkdir "$units/tolvex-send-data.timer.d" "$units/tolvex-send-data.service.d"
# Another schedule, as docs/scheduling.md shows one: the empty OnCalendar=
# clears the hourly one, and the terminal's offset is drawn under the new
# interval.
printf '[Timer]\nOnCalendar=\nOnCalendar=*:*:0/%s\nRandomizedDelaySec=%ss\n' \
    "$interval" "$interval" >"$units/tolvex-send-data.timer.d/interval.conf"
# The service's own command, with the built program against the stand-in and
# the limit in seconds; each run's start and end written down, with how it
# ended.
command=$(sed -n 's/^ExecStart=//p' "$packaged/tolvex-send-data.service")
test_command=$(sed "s| 55m | ${limit}s |; s| /usr/bin/tolvex-send-data\$| $program|" <<<"$command")
[ "$test_command" != "$command" ] && [ "${test_command% *}" != "${command% *}" ] ||
    fail "the service's command is not 'timeout ... 55m /usr/bin/tolvex-send-data': $command"
cat >"$units/tolvex-send-data.service.d/test.conf" <<EOF
[Service]
ExecStart=
ExecStart=$test_command
ExecStartPre=/bin/sh -c 'date +%%s.%%N >>$work/starts'
ExecStopPost=/bin/sh -c 'echo "\$\$SERVICE_RESULT \$\$EXIT_CODE \$\$EXIT_STATUS \$\$(date +%%s.%%N)" >>$work/ends'
EOF

environment=(PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/run"
             XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
             SYSTEMD_UNIT_PATH="$units:$packaged:$work/targets")
# Starts the manager, as a log-in does; given a file, the manager sees it as
# /etc/machine-id (each terminal of a fleet has its own).
start_manager() {
    cat >"$work/manager.sh" <<EOF
set -u
mount -t tmpfs -o mode=755 tmpfs /sys/fs/cgroup || exit 3
$mounts
mount -t tmpfs tmpfs /run/systemd && mkdir /run/systemd/system || exit 3
${1:+mount --bind $1 /etc/machine-id || exit 3}
exec env -i ${environment[*]} /lib/systemd/systemd --user
EOF
    setsid bash -c 'for procs in "${@:2}"; do echo $$ >"$procs"; done
exec unshare --cgroup --mount --propagation private bash "$1"' _ "$work/manager.sh" "${procs[@]}" \
        </dev/null >"$work/manager.log" 2>&1 &
    disown # ended with its subtree
    within 10 user show -P Version >/dev/null 2>&1
}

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

if ! start_manager; then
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
    [ "$result $code $status" = "exit-code exited 1" ] ||
        fail "the failed run ended as '$result $code $status', not 'exit-code exited 1'"
    within 3 user is-failed --quiet tolvex-send-data.service || fail "the failed run did not mark the unit failed"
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
    [ "$result $code $status" = "success exited 0" ] ||
        fail "the uploading run ended as '$result $code $status', not 'success exited 0'"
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

echo "== switched off"
user disable --now tolvex-send-data.timer >/dev/null 2>&1 || fail "disable --now failed"
[ ! -e "$units/timers.target.wants/tolvex-send-data.timer" ] || fail "the timer is still enabled"

echo "== the run at log-in: only for a user whose timer is enabled, with the session's display"
# The autostart entry's step as a desktop runs it at log-in, in the session's
# environment with its display, where the user's manager got none from the
# desktop (an X session without dbus-user-session).
entry=$work/tolvex-send-data-autostart.desktop
sed "s|/usr/libexec/tolvex-send-data/|$source/packaging/systemd/|" \
    "$source/packaging/systemd/tolvex-send-data-autostart.desktop" >"$entry"
step=$(sed -n 's/^Exec=//p' "$entry")
log_in() { env "${environment[@]}" DISPLAY="$display" "$step"; }
manager_display() { user show-environment | sed -n 's/^DISPLAY=//p'; }
user unset-environment DISPLAY
rm -f "$work/starts" "$work/ends"
log_in || fail "the log-in step ended with $? for a user whose timer is disabled"
sleep 2
[ "$(lines "$work/starts")" = 0 ] || fail "the autostart entry started a run while the timer is disabled"
[ -z "$(manager_display)" ] || fail "the log-in step passed the display on while the timer is disabled"
user enable tolvex-send-data.timer >/dev/null 2>&1
log_in || fail "the log-in step ended with $?"
[ "$(manager_display)" = "$display" ] || fail "the log-in step did not pass the display on to the manager"
if within 10 has_lines "$work/ends" 1; then
    [ "$(line "$work/ends" 1 | cut -d' ' -f1-3)" = "success exited 0" ] ||
        fail "the run at log-in did not send: $(line "$work/ends" 1)"
else
    fail "the autostart entry started no run with the timer enabled"
fi
user disable tolvex-send-data.timer >/dev/null 2>&1

echo "== a display that has gone: skipped, not failed"
# A manager that outlives the desktop keeps the display it was given. The
# display is one of a high number: the other tests' servers, which take the
# lowest free number, would take a low one again as soon as it has gone.
display_free() { [ ! -e "/tmp/.X11-unix/X$1" ] && [ ! -e "/tmp/.X$1-lock" ]; }
number=900
until display_free $number; do number=$((number + 1)); done
gone=":$number"
Xvfb "$gone" -nolisten tcp -screen 0 640x480x24 >/dev/null 2>&1 &
gone_server=$!
within 10 test -S "/tmp/.X11-unix/X$number" || fail "a second Xvfb did not start"
kill "$gone_server" && wait "$gone_server" 2>/dev/null
within 5 display_free $number || fail "the second Xvfb's socket stayed"
user set-environment DISPLAY="$gone"
runs=$(lines "$work/starts")
checked_before=$(property tolvex-send-data.service ExecCondition)
user start tolvex-send-data.timer # which also keeps the service's last run to be read
condition_ran() {
    local checked
    checked=$(property tolvex-send-data.service ExecCondition)
    [ "$checked" != "$checked_before" ] && grep -q 'code=exited' <<<"$checked"
}
if within $((2 * interval + 2)) condition_ran; then
    sleep 1
    grep -Eq 'code=exited ; status=1( |/)' <<<"$(property tolvex-send-data.service ExecCondition)" ||
        fail "the display check did not skip the run: $(property tolvex-send-data.service ExecCondition)"
    [ "$(lines "$work/starts")" = "$runs" ] || fail "the program ran on a display that has gone"
    [ -z "$(user list-units --failed --plain --no-legend)" ] ||
        fail "failed units: $(user list-units --failed --plain --no-legend)"
else
    fail "the timer started no run in two intervals"
fi
user stop tolvex-send-data.timer
user set-environment DISPLAY="$display"

echo "== the autostart entry as GNOME and Plasma run it, a systemd unit: never failed"
# systemd-xdg-autostart-generator makes the unit from the entry, as these
# desktops have it; with the step removed (TryExec= not found) it makes none.
generator=/lib/systemd/user-generators/systemd-xdg-autostart-generator
generate() {
    rm -rf "$work/xdg" "$work/generated" && mkdir -p "$work/xdg/autostart" "$work/generated"
    cp "$1" "$work/xdg/autostart/"
    XDG_CONFIG_DIRS=$work/xdg XDG_CONFIG_HOME=$work/no-config "$generator" \
        "$work/generated" "$work/generated" "$work/generated" 2>/dev/null
    find "$work/generated" -maxdepth 1 -name '*.service' -printf '%f\n'
}
if [ -x "$generator" ]; then
    unit=$(generate "$entry")
    if [ -n "$unit" ]; then
        cp "$work/generated/$unit" "$units/"
        user daemon-reload
        user start "$unit" || fail "the autostart unit did not start"
        within 5 test "$(property "$unit" ActiveState)" != active
        [ "$(property "$unit" ActiveState)" = inactive ] ||
            fail "the autostart unit of a user whose timer is off is $(property "$unit" ActiveState)"
        rm "$units/$unit"
        user daemon-reload
    else
        fail "the generator made no unit from the autostart entry"
    fi
    sed "s|^TryExec=.*|TryExec=$work/removed/log-in|" "$entry" >"$work/removed.desktop"
    [ -z "$(generate "$work/removed.desktop")" ] || fail "the generator made a unit from an entry whose step is gone"
else
    echo "no $generator: not tried"
fi

echo "== the cron line: the manager's display, and the limit"
# The line from docs/scheduling.md, run as cron runs it: a bare environment
# (here with the test manager's runtime folder), a limit of seconds, and
# logger written down instead of sent to a system log.
cron_line=$(sed -n '/^## cron$/,/^## /s/^0 \* \* \* \* //p' "$source/docs/scheduling.md")
cron_command=$(sed "s| 55m | ${limit}s |; s| /usr/bin/tolvex-send-data;| $program;|" <<<"$cron_line")
mkdir -p "$work/cron-bin"
printf '#!/bin/sh\necho "$*" >>%s\n' "$work/cron-logged" >"$work/cron-bin/logger"
chmod +x "$work/cron-bin/logger"
as_cron() {
    env -i HOME="$home" LOGNAME=root SHELL=/bin/sh PATH="$work/cron-bin:/usr/bin:/bin" \
        XDG_RUNTIME_DIR="$work/run" POSAPI_STANDIN="$1" POSAPI_STANDIN_LOG="$work/cron-$1.log" \
        /bin/sh -c "$cron_command"
}
if [ -n "$cron_line" ] && [ "$cron_command" != "$cron_line" ]; then
    as_cron instant
    logged "$work/cron-instant.log" "sendData return" || fail "the cron line's run did not send"
    [ ! -s "$work/cron-logged" ] || fail "the cron line logged a run that sent: $(cat "$work/cron-logged")"
    started=$SECONDS
    as_cron upload-refused &
    within "$limit" window_shown || fail "the cron line's failed window is not on the manager's display"
    wait $!
    [ $((SECONDS - started)) -le $((limit + 3)) ] || fail "the cron line's failed run lasted $((SECONDS - started))s"
    grep -qx "\-t tolvex-send-data send cycle ended with exit status 1" "$work/cron-logged" 2>/dev/null ||
        fail "the cron line did not log the failed run: $(cat "$work/cron-logged" 2>/dev/null)"
else
    fail "no cron line with the 55-minute limit in docs/scheduling.md"
fi

# From here on the package's own schedule, hourly at the terminal's offset.
rm "$units/tolvex-send-data.timer.d/interval.conf"
user stop tolvex-send-data.service
end_subtrees
# The minute and second of the hour at which a newly started timer next runs.
offset_in_hour() {
    local next
    next=$(user show -P NextElapseUSecRealtime tolvex-send-data.timer)
    [ -n "$next" ] && [ "$(date -d "$next" +%s)" -gt "$(date +%s)" ] && date -d "$next" +%M:%S
}
seconds() { echo $((10#${1%:*} * 60 + 10#${1#*:})); }
machine_id() { printf 'till-%s' "$1" | md5sum | cut -c1-32 >"$work/machine-id-$1"; }

echo "== a log-in makes one cycle, not two"
# The timer enabled in an earlier session, three hours ago (a stamp as
# Persistent= keeps one, for a catch-up): the manager starts it at log-in,
# before the desktop is there; the desktop then runs the autostart entry.
machine_id 1
user enable tolvex-send-data.timer >/dev/null 2>&1
mkdir -p "$home/.local/share/systemd/timers"
touch -d '3 hours ago' "$home/.local/share/systemd/timers/stamp-tolvex-send-data.timer"
rm -f "$work/starts" "$work/ends"
if start_manager "$work/machine-id-1"; then
    user start timers.target
    at_log_in=$(offset_in_hour) || fail "the timer has no run to come after log-in"
    # That run comes within the hour after the next full one.
    next=$(date -d "$(user show -P NextElapseUSecRealtime tolvex-send-data.timer)" +%s)
    full_hour=$(date -d "$(date +'%Y-%m-%d %H:00') 1 hour" +%s)
    [ "$next" -ge "$full_hour" ] && [ "$next" -lt $((full_hour + 3600)) ] ||
        fail "after log-in the timer runs at $(date -d "@$next" +%T), not within the hour after $(date -d "@$full_hour" +%R)"
    user set-environment POSAPI_STANDIN=instant POSAPI_STANDIN_LOG="$work/log-in.log"
    log_in
    within 10 has_lines "$work/ends" 1 || fail "the autostart entry's run did not end"
    sleep 5
    [ "$(lines "$work/starts")" = 1 ] || fail "$(lines "$work/starts") cycles at log-in, not one"
    [ "$(offset_in_hour)" = "$at_log_in" ] || fail "the log-in's run moved the timer's next run"
    echo "one cycle at log-in; the timer's next run at its own $at_log_in past the hour"
else
    fail "the manager did not start again"
fi
end_subtrees

echo "== spread over the hour by the machine id"
# systemd's own choice of each terminal's offset, from a fleet of machine ids,
# as the package's timer has it (RandomizedDelaySec=1h, FixedRandomDelay=).
terminals=24
offsets=()
for terminal in $(seq "$terminals") 1; do
    [ -f "$work/machine-id-$terminal" ] || machine_id "$terminal"
    start_manager "$work/machine-id-$terminal" || { fail "no manager for terminal $terminal"; continue; }
    user start tolvex-send-data.timer
    offsets+=("$(offset_in_hour)")
    end_subtrees
done
echo "offsets past the hour: ${offsets[*]}"
[ "${offsets[0]}" = "${offsets[$terminals]}" ] ||
    fail "the same machine id gave ${offsets[0]}, then ${offsets[$terminals]}: the offset is not fixed"
unset "offsets[$terminals]"
# A catch-up would have come at the offset after log-in, not after the hour.
[ "${at_log_in:-}" = "${offsets[0]}" ] ||
    fail "after log-in the timer ran at ${at_log_in:-none} past the hour, not at the terminal's ${offsets[0]}"
sorted=$(for offset in "${offsets[@]}"; do seconds "$offset"; done | sort -n)
first=$(head -n 1 <<<"$sorted") last=$(tail -n 1 <<<"$sorted")
[ "$(uniq <<<"$sorted" | wc -l)" = "$terminals" ] || fail "terminals share an offset: ${offsets[*]}"
quarters=$(for offset in $sorted; do echo $((offset / 900)); done | sort -u | wc -l)
echo "$terminals terminals from $((first / 60)) to $((last / 60)) minutes past the hour, in $quarters of its 4 quarters"
[ $((last - first)) -ge 2700 ] && [ "$quarters" = 4 ] ||
    fail "$terminals terminals spread over less than 45 minutes, or leave a quarter of the hour out"

[ "$failures" -eq 0 ] && echo "the timer and the service run as docs/scheduling.md says"
exit "$failures"
