#!/usr/bin/env bash
# Each run's record in a real systemd-journald, as a service's run leaves it
# (its standard error the journal stream that JOURNAL_STREAM names), read
# back with journalctl -o json: the MESSAGE_ID of its outcome, its priority
# and its facts as fields of their own; journalctl -x explains it with the
# package's catalog. Run from a shell the program leaves no record and prints
# nothing, and a failed window's record comes when the window is closed, not
# while it still shows the failure.
# journald runs in a mount namespace of the test's own, on file systems of its
# own (/run/systemd, the journal's folders, the catalog's), so the machine's
# own journal is neither read nor written. That needs root; the test is
# skipped (exit 77), saying why, where it cannot be had.
# Usage: check-journal.sh PROGRAM SOURCE-DIR
set -uo pipefail
program=$1 source=$2
. "$source/scripts/check-faults.sh"
readonly journald=/lib/systemd/systemd-journald
readonly sent=7073be0df8b14934ac55811f4404b738 not_sent=e274984cc28d45dbb293e9e4eed92fac
readonly already=54050e9176e34c69af30a3268c195e4b

if [ -z "${TOLVEX_JOURNAL_NAMESPACE:-}" ]; then
    [ "$(id -u)" = 0 ] || skip "a journald of the test's own needs root (mount namespace)"
    command -v unshare >/dev/null || skip "no unshare"
    [ -x "$journald" ] || skip "no $journald"
    command -v systemd-cat >/dev/null || skip "no systemd-cat"
    exec env TOLVEX_JOURNAL_NAMESPACE=1 unshare --mount --propagation private bash "$0" "$@"
fi

work=$(mktemp -d)
journald_pid=
cleanup() {
    [ -n "$journald_pid" ] && kill "$journald_pid" 2>/dev/null && wait "$journald_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The sockets, the volatile journal, the persistent one's folder and the
# catalog's database on file systems of this namespace; the catalog holds the
# package's file alone; a machine id of its own, since containers often have none.
for folder in /run/systemd /run/log /var/log/journal /var/lib/systemd/catalog /usr/lib/systemd/catalog; do
    mkdir -p "$folder" && mount -t tmpfs tmpfs "$folder" || skip "cannot mount a file system on $folder"
done
mkdir /run/systemd/journal
cp "$source/packaging/systemd/tolvex-send-data.catalog" /usr/lib/systemd/catalog/
journalctl --update-catalog || fail "journalctl rejects the catalog"
systemd-id128 new >"$work/machine-id" && mount --bind "$work/machine-id" /etc/machine-id ||
    skip "cannot give the journal a machine id"
"$journald" </dev/null >"$work/journald.log" 2>&1 &
journald_pid=$!
for _ in $(seq 100); do
    [ -S /run/systemd/journal/socket ] && [ -S /run/systemd/journal/stdout ] && break
    sleep 0.1
done
[ -S /run/systemd/journal/stdout ] || { cat "$work/journald.log"; skip "journald did not start (above)"; }

# The stand-in library's cycle, headless; its call log shows how far it got.
run_env=(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work")
# As a service runs: both output streams a journal stream, named in
# JOURNAL_STREAM as systemd names it (device:inode of standard error).
as_service() {
    systemd-cat -t tolvex-test-output env "${run_env[@]}" "$@" bash -c \
        'JOURNAL_STREAM=$(stat -L -c %d:%i /proc/self/fd/2) exec "$@"' _ "$program"
}
# The records the program wrote, as JSON lines, oldest first.
records() {
    journalctl --sync 2>/dev/null
    journalctl -o json --no-pager SYSLOG_IDENTIFIER=tolvex-send-data 2>/dev/null
}
count() { records | grep -c . ; }
# FIELD of record N (1 the oldest), a byte array decoded as UTF-8.
field() {
    records | python3 -c '
import json, sys
entry = json.loads(sys.stdin.read().splitlines()[int(sys.argv[1]) - 1])
value = entry.get(sys.argv[2])
if isinstance(value, list): value = bytes(value).decode()
sys.stdout.write("(absent)" if value is None else value)' "$1" "$2"
}
expect() { # N FIELD VALUE
    local actual
    actual=$(field "$1" "$2")
    [ "$actual" = "$3" ] || fail "record $1: $2 is '$actual', not '$3'"
}
logged() { [ -f "$1" ] && grep -q "$2" "$1"; }

echo "== sent: information, the facts of the replies"
POSAPI_STANDIN=instant as_service
expect 1 MESSAGE_ID $sent
expect 1 PRIORITY 6
expect 1 MESSAGE "Receipts sent to the tax authority."
expect 1 TERMINAL_ID 100004217
expect 1 UNSENT_RECEIPTS 37
for health in LIBRARY_STATE DATABASE_STATE NETWORK_STATE; do expect 1 $health working; done
expect 1 FAILURE_TEXT "(absent)"
[[ $(field 1 DURATION_MS) =~ ^[0-9]+$ ]] || fail "DURATION_MS is '$(field 1 DURATION_MS)'"

echo "== not sent: an error, once the window that shows it is closed"
POSAPI_STANDIN=upload-refused POSAPI_STANDIN_LOG="$work/refused.log" as_service &
service=$!
within 30 logged "$work/refused.log" sendData || fail "the run did not reach its upload"
sleep 1 # the window shows the failure and waits for the cashier
[ "$(count)" = 1 ] || fail "the record was written while the failed window was still open"
pkill -TERM -P $service # the program, exec'd by systemd-cat
wait $service
expect 2 MESSAGE_ID $not_sent
expect 2 PRIORITY 3
refusal="104-Посын бүртгэл идэвхгүй байна."
expect 2 MESSAGE "Receipts not sent: $refusal"
expect 2 FAILURE_TEXT "$refusal"
expect 2 TAX_AUTHORITY_CODE 104
expect 2 TERMINAL_ID 100004217
expect 2 NETWORK_STATE working

echo "== not sent: the library's message as sent, line breaks and markup too"
message=$'<b>Сервер</b> & хариу\nөгсөнгүй.'
printf '{"checkApi": {"reply": {"success": false, "database": {"success": false, "message": "Файл алга."}, "network": {"success": true}}}, "sendData": {"fault": "throw", "message": "%s"}}' \
    "${message//$'\n'/\\n}" >"$work/scenario.json"
POSAPI_STANDIN="$work/scenario.json" POSAPI_STANDIN_LOG="$work/thrown.log" as_service &
service=$!
within 30 logged "$work/thrown.log" sendData || fail "the run did not reach its upload"
sleep 1
pkill -TERM -P $service
wait $service
expect 3 MESSAGE_ID $not_sent
expect 3 FAILURE_TEXT "$message"
expect 3 TAX_AUTHORITY_CODE "(absent)"
expect 3 LIBRARY_STATE "not working"
expect 3 DATABASE_STATE "not working"
expect 3 DATABASE_MESSAGE "Файл алга."
expect 3 NETWORK_MESSAGE "(absent)"

echo "== another run in progress: a notice"
POSAPI_STANDIN=upload-refused POSAPI_STANDIN_LOG="$work/first.log" env "${run_env[@]}" "$program" &
first=$!
within 30 logged "$work/first.log" sendData || fail "the first run did not reach its upload"
POSAPI_STANDIN=instant as_service
kill -TERM $first && wait $first # run by hand: no record of its own
expect 4 MESSAGE_ID $already
expect 4 PRIORITY 5
[ "$(count)" = 4 ] || fail "$(count) records after the run by hand, not 4"

echo "== run from a shell: no record, nothing printed"
POSAPI_STANDIN=instant env "${run_env[@]}" "$program" >"$work/out" 2>"$work/err" ||
    fail "the run by hand ended with $?"
# A shell started by a service inherits JOURNAL_STREAM; its terminal is no journal.
JOURNAL_STREAM=9:1 POSAPI_STANDIN=instant env "${run_env[@]}" "$program" >>"$work/out" 2>>"$work/err"
[ -s "$work/out" ] || [ -s "$work/err" ] && fail "the program printed: $(cat "$work/out" "$work/err")"
[ "$(count)" = 4 ] || fail "a run from a shell wrote a record"
[ -z "$(journalctl --no-pager -q -t tolvex-test-output 2>/dev/null)" ] ||
    fail "a service's run printed: $(journalctl --no-pager -q -t tolvex-test-output)"

echo "== journalctl -x explains each record"
explained=$(journalctl -x --no-pager SYSLOG_IDENTIFIER=tolvex-send-data 2>&1)
for subject in "The terminal's receipts were sent to the tax authority" \
    "The terminal's receipts could not be sent" "A run did nothing: another run was in progress"; do
    grep -qF "Subject: $subject" <<<"$explained" || fail "journalctl -x does not show '$subject': $explained"
done

[ $failures = 0 ] && echo "Each run's record is in the journal, explained by the catalog"
exit $((failures > 0))
