#!/bin/sh
# Makes the release zip from the built program as scripts/release-windows.sh
# does, and checks what a technician gets: the program, README.txt and the
# task definition, which Wine's schtasks imports with the line README.txt
# gives. Wine keeps only part of a task (its settings; not its triggers, its
# principal or its action), so those are checked in the file itself.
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
grep -q "$(printf '\r')\$" "$readme" || fail "README.txt has no CR LF line ends"
[ "$(od -An -tx1 -N2 "$xml" | tr -d ' ')" = "fffe" ] || fail "the task definition is not UTF-16 with its mark"
definition=$(iconv -f UTF-16 -t UTF-8 "$xml" | tr -d '\r')

# The line README.txt tells the technician to type.
import='schtasks /Create /XML "C:\PosAPI\tolvex-send-data-task.xml" /TN "Tolvex Send Data"'
grep -qF "$import" "$readme" || fail "README.txt does not give the import line: $import"
for exit_status in 0x0 0x1 0x2 0xC0000135 0xC000007B; do
    grep -qF "$exit_status" "$readme" || fail "README.txt does not explain $exit_status"
done

# What Wine does not keep, read in the definition itself.
for element in '<LogonType>InteractiveToken</LogonType>' '<UserId>CASHIER-ACCOUNT</UserId>' \
    '<Command>C:\PosAPI\tolvex-send-data.exe</Command>' \
    '<WorkingDirectory>C:\PosAPI</WorkingDirectory>' '<Interval>PT1H</Interval>' '<LogonTrigger>' \
    '<Actions Context="Cashier">' '<Principal id="Cashier">'; do
    printf '%s\n' "$definition" | grep -qF "$element" || fail "the definition lacks $element"
done
grep -qF 'CASHIER-ACCOUNT' "$readme" || fail "README.txt does not say where the account goes"

# Wine's schtasks reads the XML (well-formed, the Task Scheduler's namespace,
# valid settings) and keeps its settings.
# In a prefix of its own: the tests' prefix, made a moment earlier by the
# fixture, may not start Wine's services (the task scheduler among them) yet.
# Its server is ended with it.
export WINEPREFIX="$work/prefix"
windows_path=$(winepath -w "$xml" 2>/dev/null)
imported=false
if wine schtasks /Create /XML "$windows_path" /TN "$task_name" /F >"$work/schtasks.out" 2>&1; then
    imported=true
fi
if ! $imported; then
    fail "Wine's schtasks refused the task definition: $(cat "$work/schtasks.out")"
else
    stored=$WINEPREFIX/drive_c/windows/system32/tasks/$task_name
    kept=$(tr -d '\r' <"$stored" 2>/dev/null)
    for setting in '<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>' \
        '<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>' \
        '<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>' \
        '<ExecutionTimeLimit>PT0S</ExecutionTimeLimit>' '<StartWhenAvailable>true</StartWhenAvailable>'; do
        printf '%s\n' "$kept" | grep -qF "$setting" || fail "the registered task lacks $setting"
    done
fi

[ "$failures" -eq 0 ] && echo "the release zip and its task definition are as a technician needs them"
exit "$failures"
