#!/bin/sh
# Makes the release zip from the built program as scripts/release-windows.sh
# does, and checks what a technician gets: the program, README.txt and the
# task definition. Both copies of the definition (the zip's, UTF-16, and the
# repository's, UTF-8) must follow the Task Scheduler's schema strictly and
# hold the same task; README.txt and the docs/ pages must say what the definition
# sets. With the cashier's account written in, as README.txt says, Wine's
# schtasks imports each copy with the line README.txt gives. Wine keeps only
# part of a task (its settings; not its triggers, its principal or its
# action), so those are checked in the file itself.
# Usage: check-release-zip.sh PROGRAM.exe VERSION SOURCE_DIR
set -u
program=$1 version=$2 source=$3
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
work=$(mktemp -d)
task_name="Tolvex Send Data"
trap 'WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null; rm -rf "$work"' EXIT

"$source/packaging/windows/make-zip.sh" "$program" "$version" "64-bit (x86_64)" "$work/release.zip" ||
    fail "make-zip.sh failed"
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf ../release.zip) || fail "the zip does not unpack"
files=$(cd "$work/unpacked" && ls | tr '\n' ' ')
[ "$files" = "README.txt tolvex-send-data-task.xml tolvex-send-data.exe " ] || fail "the zip holds: $files"

readme=$work/unpacked/README.txt
xml=$work/unpacked/tolvex-send-data-task.xml
repository_xml=$source/packaging/windows/tolvex-send-data-task.xml
grep -q "$(printf '\r')\$" "$readme" || fail "README.txt has no CR LF line ends"
[ "$(od -An -tx1 -N2 "$xml" | tr -d ' ')" = "fffe" ] || fail "the task definition is not UTF-16 with its mark"
definition=$(iconv -f UTF-16 -t UTF-8 "$xml" | tr -d '\r')

# The schema's order, types and keys; each copy in the encoding it declares;
# the same task in both.
python3 "$source/tests/win32/check-task-definition.py" "$xml" "$repository_xml" ||
    fail "the task definitions break the schema or differ (above)"

# The line README.txt tells the technician to type, also in the definition's
# own comment and in the Windows setup's page.
import='schtasks /Create /XML "C:\PosAPI\tolvex-send-data-task.xml" /TN "Tolvex Send Data"'
for text in "$readme" "$repository_xml" "$source/docs/setup-windows.md"; do
    grep -qF "$import" "$text" || fail "$(basename "$text") does not give the import line: $import"
done
for exit_status in 0x0 0x1 0x2 0x41301 0x41303 0x41306 0x80070002 0x8007010B 0xC0000135 0xC000007B; do
    grep -qF "$exit_status" "$readme" || fail "README.txt does not explain $exit_status"
done

# What Wine does not keep, read in the definition itself: the cashier's
# account in the log-on trigger and in the principal, the action.
python3 - "$repository_xml" <<'EOF' || fail "the definition's triggers, principal or action (above)"
import sys, xml.etree.ElementTree as ElementTree
ns = {"t": "http://schemas.microsoft.com/windows/2004/02/mit/task"}
task = ElementTree.parse(sys.argv[1]).getroot()
expected = {
    "t:Triggers/t:LogonTrigger/t:UserId": "CASHIER-ACCOUNT",
    "t:Triggers/t:LogonTrigger/t:Delay": "PT2M",
    "t:Triggers/t:TimeTrigger/t:Repetition/t:Interval": "PT1H",
    "t:Principals/t:Principal[@id='Cashier']/t:UserId": "CASHIER-ACCOUNT",
    "t:Principals/t:Principal/t:LogonType": "InteractiveToken",
    "t:Actions[@Context='Cashier']/t:Exec/t:Command": r"C:\PosAPI\tolvex-send-data.exe",
    "t:Actions/t:Exec/t:WorkingDirectory": r"C:\PosAPI",
}
faults = [f"{path} is {task.findtext(path, namespaces=ns)!r}, not {value!r}"
          for path, value in expected.items() if task.findtext(path, namespaces=ns) != value]
for fault in faults:
    print(fault)
sys.exit(len(faults))
EOF

# The time limit and the delay at log-on, as the texts give them.
limit=$(printf '%s\n' "$definition" | sed -n 's|.*<ExecutionTimeLimit>PT\([0-9]*\)M</ExecutionTimeLimit>.*|\1|p')
[ -n "$limit" ] || fail "the definition sets no time limit in minutes"
grep -qF "after $limit minutes" "$readme" || fail "README.txt does not give the time limit, $limit minutes"
grep -qF "$limit minutes" "$source/docs/scheduling.md" ||
    fail "docs/scheduling.md does not give the time limit, $limit minutes"
grep -qF "two minutes after the cashier logs on" "$readme" ||
    fail "README.txt does not give the delay at log-on, PT2M"
# The line whose minute README.txt tells the technician to change, as the
# definition has it.
start=$(printf '%s\n' "$definition" | grep -o '<StartBoundary>[^<]*</StartBoundary>')
grep -qF "     $start" "$readme" || fail "README.txt does not show the definition's $start"

# Wine's schtasks reads the XML (well-formed, the Task Scheduler's namespace,
# valid settings) and keeps its settings. Each copy, with the account that
# Wine's whoami prints written in where README.txt says.
# In a prefix of its own: the tests' prefix, made a moment earlier by the
# fixture, may not start Wine's services (the task scheduler among them) yet.
# Its server is ended with it.
export WINEPREFIX="$work/prefix"
account=$(wine whoami 2>/dev/null | tr -d '\r')
[ -n "$account" ] || fail "Wine's whoami printed no account"
filled() {  # FILE ENCODING: the definition with the account written in
    iconv -f "$2" -t UTF-8 "$1" | sed "s|CASHIER-ACCOUNT|$account|g" | iconv -f UTF-8 -t "$2"
}
filled "$xml" UTF-16 >"$work/filled-zip.xml"
filled "$repository_xml" UTF-8 >"$work/filled-repository.xml"
for copy in zip repository; do
    windows_path=$(winepath -w "$work/filled-$copy.xml" 2>/dev/null)
    name="$task_name ($copy)"
    if ! wine schtasks /Create /XML "$windows_path" /TN "$name" /F >"$work/schtasks.out" 2>&1; then
        fail "Wine's schtasks refused the $copy's task definition: $(cat "$work/schtasks.out")"
        continue
    fi
    kept=$(tr -d '\r' <"$WINEPREFIX/drive_c/windows/system32/tasks/$name" 2>/dev/null)
    for setting in '<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>' \
        '<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>' \
        '<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>' \
        "<ExecutionTimeLimit>PT${limit}M</ExecutionTimeLimit>" \
        '<AllowHardTerminate>false</AllowHardTerminate>' '<StartWhenAvailable>true</StartWhenAvailable>'; do
        printf '%s\n' "$kept" | grep -qF "$setting" || fail "the task registered from the $copy's copy lacks $setting"
    done
done

# The event source registered by hand with the lines README.txt gives, and
# removed with its last one: the key the installer writes, as Wine's reg
# writes it.
source_key='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\Tolvex Send Data'
registration=$work/registration
tr -d '\r' <"$readme" | sed -n 's/^ *\(reg \(add\|delete\) .*Tolvex Send Data.*\)$/\1/p' >"$registration"
[ "$(wc -l <"$registration")" -eq 3 ] ||
    fail "README.txt gives $(wc -l <"$registration") reg lines for the event source, not 3"
head -n 2 "$registration" >"$registration.add"
while IFS= read -r line; do
    eval "wine $line" >/dev/null 2>&1 || fail "Wine's reg refused: $line"
done <"$registration.add"
registered=$(wine reg query "$source_key" 2>/dev/null | tr -d '\r')
printf '%s\n' "$registered" | grep -qE 'EventMessageFile +REG_SZ +C:\\PosAPI\\tolvex-send-data\.exe$' ||
    fail "README.txt's lines do not name the program as the messages' file: $registered"
printf '%s\n' "$registered" | grep -qE 'TypesSupported +REG_DWORD +0x7$' ||
    fail "README.txt's lines do not give the types supported: $registered"
eval "wine $(tail -n 1 "$registration")" >/dev/null 2>&1
wine reg query "$source_key" >/dev/null 2>&1 && fail "README.txt's reg delete leaves the event source"

[ "$failures" -eq 0 ] && echo "the release zip and its task definition are as a technician needs them"
exit "$failures"
