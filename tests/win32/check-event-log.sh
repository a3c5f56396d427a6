#!/usr/bin/env bash
# Each run's event, as the program hands it to the Event Log: Wine keeps no
# Event Log, but its eventlog debug channel shows every string of each
# ReportEventW call, under the event's type (trace for information, err for
# an error), and its fixme line the event ID. Runs the program against the
# stand-in library on the tests' Wine display:
#  - sent: event 1, information, the replies' facts;
#  - not sent: event 2, an error, the library's text with its markup and line
#    break as sent; none while the failed window still shows it, one once the
#    window is closed (as the Task Scheduler closes it);
#  - another run in progress: event 3.
# Usage: check-event-log.sh PROGRAM.exe POST-CLOSE.exe SOURCE-DIR
set -uo pipefail
program=$1 post_close=$2 source=$3
. "$source/scripts/check-faults.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEDEBUG=-all,+eventlog,fixme+advapi
run() { "$source/scripts/wine-run.sh" "$@"; }

# The events in OUTPUT, one line each: type, ID, then the strings as JSON.
events() {
    python3 - "$1" <<'PY'
import json, re, sys
events = []
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    call = re.search(r"advapi:ReportEventW \(\w+,0x(\w+),0x\w+,0x(\w+),", line)
    if call:
        events.append([int(call[1], 16), int(call[2], 16), []])
        continue
    text = re.search(r':(?:trace|err|warn):eventlog:ReportEventW L"(.*)"$', line.rstrip("\n"))
    if text and events:
        # Wine writes a line feed as \n and every other code unit outside
        # printable ASCII as four hexadecimal digits.
        decoded = re.sub(r'\\(n|r|t|"|\\|[0-9a-f]{4})',
                         lambda m: {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}.get(
                             m[1]) or chr(int(m[1], 16)), text[1])
        events[-1][2].append(decoded)
for kind, event_id, strings in events:
    print(kind, event_id, json.dumps(strings, ensure_ascii=False))
PY
}
# Checks the only event in OUTPUT: TYPE ID, then string N equal to VALUE for
# each "N=VALUE" after them (1 the message, 2 on the facts).
expect_event() {
    local output=$1 kind=$2 id=$3
    shift 3
    mapfile -t found < <(events "$output")
    [ ${#found[@]} = 1 ] || { fail "$output: ${#found[@]} events, not one: ${found[*]}"; return; }
    read -r found_kind found_id strings <<<"${found[0]}"
    [ "$found_kind" = "$kind" ] && [ "$found_id" = "$id" ] ||
        fail "$output: event $found_id of type $found_kind, not $id of type $kind"
    for expected in "$@"; do
        actual=$(python3 -c 'import json, sys; s = json.loads(sys.argv[1]); n = int(sys.argv[2])
print(s[n - 1] if n <= len(s) else "(none)", end="")' "$strings" "${expected%%=*}")
        [ "$actual" = "${expected#*=}" ] || fail "$output: string ${expected%%=*} is '$actual', not '${expected#*=}'"
    done
}
logged() { [ -f "$1" ] && grep -q "$2" "$1"; }
quiet() { ! logged "$1" ReportEventW; }

echo "== sent: event 1, information, with the replies' facts"
POSAPI_STANDIN=instant run "$program" >"$work/sent.out" 2>&1 || fail "the sent run ended with $?"
expect_event "$work/sent.out" 4 1 "1=Receipts sent to the tax authority." 2= 3= 4=100004217 5=37 \
    6=working 7=working 8= 9=working 10=

echo "== not sent: event 2, an error, once the failed window is closed"
message=$'<b>Сервер</b> & хариу\nөгсөнгүй.'
printf '{"checkApi": {"reply": {"success": true, "database": {"success": true}, "network": {"success": false, "message": "Холболт алга."}}}, "sendData": {"fault": "throw", "message": "%s"}}' \
    "${message//$'\n'/\\n}" >"$work/failed.json"
POSAPI_STANDIN="Z:$work/failed.json" POSAPI_STANDIN_LOG="Z:$work/failed.log" \
    run "$program" >"$work/failed.out" 2>&1 &
failed=$!
within 60 logged "$work/failed.log" sendData || fail "the failed run did not reach its upload"
sleep 2 # the window shows the failure and waits for the cashier
quiet "$work/failed.out" || fail "the event was written while the failed window was still open"
run "$post_close" >/dev/null 2>&1 || fail "no window of the program to close"
wait $failed
status=$?
[ $status = 1 ] || fail "the failed run ended with $status, not 1"
expect_event "$work/failed.out" 1 2 "1=Receipts not sent: $message" "2=$message" 3= 4=100004217 \
    7=working 8= 9="not working" "10=Холболт алга."

echo "== another run in progress: event 3"
POSAPI_STANDIN=upload-refused POSAPI_STANDIN_LOG="Z:$work/first.log" run "$program" >"$work/first.out" 2>&1 &
first=$!
within 60 logged "$work/first.log" sendData || fail "the first run did not reach its upload"
POSAPI_STANDIN=instant run "$program" >"$work/second.out" 2>&1
status=$?
[ $status = 2 ] || fail "the second run ended with $status, not 2"
expect_event "$work/second.out" 4 3 "1=Another run was in progress; this one did nothing."
run "$post_close" >/dev/null 2>&1
wait $first
expect_event "$work/first.out" 1 2 "1=Receipts not sent: 104-Посын бүртгэл идэвхгүй байна." 3=104

[ $failures = 0 ] && echo "Each run leaves one event with its outcome's ID, type and strings"
exit $((failures > 0))
