#!/bin/sh
# The Windows Installer package as a fleet tool runs it (msiexec /qn), in a
# Wine prefix of its own, step after step as on one terminal:
#   1. refused: no PosAPI.dll in the folder (the default C:\PosAPI), and a
#      PosAPI.dll of the other architecture; nothing is installed;
#   2. refused: an account that Windows does not know; then an older version
#      installed into a folder with the stand-in library, the folder and the
#      cashier's account given (one Wine knows: its own user's);
#   3. this version over it given an account that does not exist, and given
#      nothing while the noted account no longer exists: refused before
#      anything changes, the older version's program, task and settings
#      still there;
#   4. this version over it, given nothing: an upgrade in place that keeps
#      the folder, the account and the task; then this version built once
#      more (a product code of its own) over that, which replaces it too;
#   5. uninstalled by the product code that the upgrade code finds, as
#      "Programs and Features" does: only the library's own files stay
#      (Wine's msiexec /x given another build's file removes the installed
#      build, where Windows ends with 1605: not tried here);
#   6. a copy of the package with the folder and the account written into
#      its Property table (as Group Policy, which passes no command line,
#      needs one), installed given nothing;
#   7. installed as the system installs it for a fleet tool, given nothing
#      (in C:\PosAPI): the task is the Users group's, whoever installs, and
#      stays so through an upgrade given nothing;
#      uninstalled with its task already gone, and with a task the Task
#      Scheduler cannot delete: both end with 0, the second with a warning
#      in the log.
# Wine 8 keeps only part of a registered task (its description and settings;
# not its triggers, its principal or its action), so the account the task was
# registered for is read in the installer's log, where the action that
# registered it writes it.
# Usage: check-installer.sh PACKAGE.msi OLDER.msi OLDER_VERSION REBUILT.msi VERSION PosAPI.dll 64|32
set -u
package=$1 older=$2 older_version=$3 rebuilt=$4 version=$5 library=$6 bits=$7
. "$(dirname "$0")/installer-prefix.sh"
# msiexec's exit status for a failed installation (ERROR_INSTALL_FAILURE),
# as a Linux exit status keeps it: its low byte.
install_failure=$((1603 % 256))
task="$WINEPREFIX/drive_c/windows/system32/tasks/Tolvex Send Data"
if [ "$bits" = 64 ]; then
    view=/reg:64 other_machine='\114\001' other_name='32-bit (x86)'
else
    view=/reg:32 other_machine='\144\206' other_name='64-bit (x86-64)'
fi

# uninstall STEP PACKAGE: msiexec /x of the package's file ends with 0 and
# takes it out of Programs and Features.
uninstall() {
    status=0
    wine msiexec /x "$(winepath -w "$2")" /qn /l*v "$(winepath -w "$work/$1.log")" \
        >/dev/null 2>&1 || status=$?
    [ $status -eq 0 ] || fail "$1: exit status $status"
    [ -z "$(uninstall_entries)" ] || fail "$1: still in Programs and Features"
}
# refused STEP CAUSE PACKAGE LOG [PROPERTY=VALUE...]: the installation ends
# with 1603 and its log names CAUSE.
refused() {
    step=$1 cause=$2
    shift 2
    status=0
    msiexec "$@" || status=$?
    [ $status -eq $install_failure ] || fail "$step: exit status $status, not 1603's $install_failure"
    logged "$2" "$cause" || fail "$step: the log does not name the cause"
}
# A key's subkeys and values, or its value NAME; nothing when it is missing
# (Wine's reg says so on standard output).
registry() {
    found=$(wine reg query "$1" $view ${2:+/v "$2"} 2>/dev/null) && printf '%s\n' "$found" | tr -d '\r'
}
uninstall_entries() {
    registry 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' |
        while read -r key; do
            case $key in *'\{'*) registry "$key" DisplayName | grep -q 'Tolvex Send Data' && printf '%s\n' "$key" ;; esac
        done
}
# How many lines a list of keys has.
count() { printf '%s\n' "$1" | grep -c .; }
nothing_installed() {
    [ -z "$(uninstall_entries)" ] || fail "$1: an entry in Programs and Features"
    [ ! -e "$task" ] || fail "$1: a scheduled task"
    find "$WINEPREFIX/drive_c" -name tolvex-send-data.exe | grep -q . &&
        fail "$1: the program was copied"
}

# 1. Refused before anything is copied.
refused "no library" 'There is no PosAPI.dll in C:\PosAPI\.' "$package" refused-missing.log
nothing_installed "no library"

mkdir -p "$WINEPREFIX/drive_c/Other"
# A PE header of the other architecture: "MZ", the PE header at 0x40, its machine.
{
    printf 'MZ'
    head -c 58 /dev/zero
    printf '\100\000\000\000PE\000\000'"$other_machine"
} >"$WINEPREFIX/drive_c/Other/PosAPI.dll"
refused "other architecture" "C:\\Other\\PosAPI.dll is built for $other_name" \
    "$package" refused-other.log 'POSAPIDIR=C:\Other'
nothing_installed "other architecture"

# 2. The older version, into a folder with a blank in its name, beside the
# stand-in library and a file of the library's own; first given an account
# that does not exist.
mkdir -p "$shop"
cp "$library" "$shop/PosAPI.dll"
echo "the library's database" >"$shop/PosAPI.db"
nobody='SHOP-7\nobody'
unknown="Windows knows no account \"$nobody\""
refused "unknown account" "$unknown" "$older" refused-account.log 'POSAPIDIR=C:\Shop PosAPI' \
    "CASHIER=$nobody"
nothing_installed "unknown account"

installed install "$cashier" "$older" install.log 'POSAPIDIR=C:\Shop PosAPI' "CASHIER=$cashier"
[ -f "$shop/tolvex-send-data.exe" ] || fail "install: the program is not beside PosAPI.dll"
[ -f "$task" ] || fail "install: the Task Scheduler does not hold the task"
# The settings Wine keeps, as the shipped task file has them.
task_file=$(dirname "$0")/../../packaging/windows/tolvex-send-data-task.xml
for setting in MultipleInstancesPolicy ExecutionTimeLimit AllowHardTerminate; do
    line=$(grep -o "<$setting>[^<]*</$setting>" "$task_file")
    tr -d '\0' <"$task" | grep -q -F "$line" || fail "install: the registered task lacks the file's $line"
done
entries=$(uninstall_entries)
[ "$(registry "$entries" DisplayVersion | awk '/DisplayVersion/ {print $3}')" = "$older_version" ] ||
    fail "install: Programs and Features does not show version $older_version"

settings_key='HKLM\Software\Tolvex\Tolvex Send Data'
setting() { registry "$settings_key" "$1" | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }

# 3. Refused before anything changes: this version given an account that
# does not exist, and given nothing while the noted account has gone (renamed
# since). The older version stays whole.
older_intact() {
    [ "$(uninstall_entries)" = "$entries" ] || fail "$1: the older version's entry is gone"
    [ -f "$shop/tolvex-send-data.exe" ] || fail "$1: the older version's program is gone"
    [ -f "$task" ] || fail "$1: the older version's task is gone"
    [ "$(setting PosAPIFolder)" = 'C:\Shop PosAPI\' ] || fail "$1: the noted folder is '$(setting PosAPIFolder)'"
}
refused "upgrade with an unknown account" "$unknown" "$package" refused-upgrade.log "CASHIER=$nobody"
older_intact "upgrade with an unknown account"
[ "$(setting Cashier)" = "$cashier" ] || fail "upgrade with an unknown account: the noted account is '$(setting Cashier)'"
wine reg add "$settings_key" /v Cashier /d "$nobody" /f $view >/dev/null 2>&1
refused "upgrade with the noted account gone" "$unknown" "$package" refused-renamed.log
older_intact "upgrade with the noted account gone"
wine reg add "$settings_key" /v Cashier /d "$cashier" /f $view >/dev/null 2>&1

# replace STEP PACKAGE: installs PACKAGE given nothing, over what is
# installed, which it must replace: one entry in Programs and Features, not
# the one before, and the task still there.
replace() {
    replaced=$entries
    status=0
    msiexec "$2" "$1.log" || status=$?
    [ $status -eq 0 ] || fail "$1: exit status $status"
    entries=$(uninstall_entries)
    [ "$(count "$entries")" -eq 1 ] && [ "$entries" != "$replaced" ] ||
        fail "$1: Programs and Features holds $(count "$entries") entries, or still the one replaced"
    [ -f "$task" ] || fail "$1: the task is gone"
}

# 4. This version over it, given nothing.
replace upgrade "$package"
[ -f "$shop/tolvex-send-data.exe" ] || fail "upgrade: the program left the library's folder"
[ ! -e "$WINEPREFIX/drive_c/PosAPI/tolvex-send-data.exe" ] || fail "upgrade: installed into C:\\PosAPI"
logged upgrade.log "registered the scheduled task \"Tolvex Send Data\" for $cashier at " ||
    fail "upgrade: the task is not kept for $cashier"
entry_value() { registry "$entries" "$1" | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
[ "$(entry_value DisplayVersion)" = "$version" ] || fail "upgrade: version $(entry_value DisplayVersion), not $version"
[ "$(entry_value Publisher)" = Tolvex ] || fail "upgrade: publisher $(entry_value Publisher)"
# Windows Installer keeps the package's icon and shows it in Programs and
# Features; Wine records it with the product rather than as DisplayIcon.
icon=$(wine reg query 'HKLM\Software\Classes\Installer\Products' /s /reg:64 2>/dev/null | tr -d '\r' |
    awk '/^HKEY/ { icon = ""; ours = 0 }
         /ProductName +REG_SZ +Tolvex Send Data$/ { ours = 1 }
         /ProductIcon +REG_SZ/ { sub(/^ *ProductIcon +REG_SZ +/, ""); icon = $0 }
         ours && icon != "" { print icon; exit }')
case $icon in
*.ico) [ -s "$(winepath -u "$icon")" ] || fail "upgrade: the entry's icon $icon is missing" ;;
*) fail "upgrade: the entry has no icon" ;;
esac
# The event source, so that Event Viewer finds each run's text in the program.
source_key='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\Tolvex Send Data'
source_value() { registry "$source_key" "$1" | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
[ "$(source_value EventMessageFile)" = 'C:\Shop PosAPI\tolvex-send-data.exe' ] ||
    fail "upgrade: the event source's messages are in '$(source_value EventMessageFile)'"
[ "$(source_value TypesSupported)" = 0x7 ] ||
    fail "upgrade: the event source supports types '$(source_value TypesSupported)'"
find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Tolvex Send Data.lnk' >"$work/menu"
[ -s "$work/menu" ] || fail "upgrade: no Start-menu entry"
while IFS= read -r entry; do
    tr -d '\0' <"$entry" | grep -q -F 'C:\Shop PosAPI\tolvex-send-data.exe' ||
        fail "upgrade: the Start-menu entry does not start the installed program"
done <"$work/menu"

# The same version rebuilt, with a product code of its own, replaces it too.
replace rebuilt "$rebuilt"

# 5. Found by the upgrade code and uninstalled by its product code.
# The product code found by the upgrade code, as the line in
# docs/setup-windows.md finds it (PowerShell there, the same Windows
# Installer object through cscript here): the installed one's.
upgrade_code=$(sed -n 's/^set(upgrade_code "\(.*\)")$/\1/p' "$(dirname "$0")/../../installer/windows/CMakeLists.txt")
printf 'For Each p In CreateObject("WindowsInstaller.Installer").RelatedProducts("%s")\r\nWScript.Echo p\r\nNext\r\n' \
    "$upgrade_code" >"$work/related.vbs"
related=$(wine cscript //nologo "$(winepath -w "$work/related.vbs")" 2>/dev/null | tr -d '\r')
[ "$related" = "${entries##*\\}" ] || fail "the upgrade code $upgrade_code finds '$related', not ${entries##*\\}"
for text in README.md docs/setup-windows.md; do
    grep -q -F "RelatedProducts('$upgrade_code')" "$(dirname "$0")/../../$text" ||
        fail "$text does not give the line that finds the upgrade code $upgrade_code"
done
# Uninstalled by that product code, as "Programs and Features" does: the
# program, its task and entries go; the library stays.
status=0
wine msiexec /x "$related" /qn /l*v "$(winepath -w "$work/uninstall.log")" \
    >/dev/null 2>&1 || status=$?
[ $status -eq 0 ] || fail "uninstall: exit status $status"
left=$(cd "$shop" && ls | tr '\n' ' ')
[ "$left" = "PosAPI.db PosAPI.dll " ] || fail "uninstall: the library's folder holds $left"
nothing_installed "uninstall"
[ -z "$(registry 'HKLM\Software\Tolvex\Tolvex Send Data')" ] || fail "uninstall: its registry key stays"
[ -z "$(registry "$source_key")" ] || fail "uninstall: the event source stays registered"
[ -z "$(find "$WINEPREFIX/drive_c" -name 'Tolvex Send Data.lnk')" ] || fail "uninstall: the Start-menu entry stays"

# 6. Group Policy passes no command line: where the folder is not C:\PosAPI,
# or one account is wanted, it gets a copy of the package with both in its
# Property table, made with msibuild as docs/setup-windows.md says.
copy="$work/tolvex-send-data-shop.msi"
cp "$package" "$copy"
msibuild "$copy" -q "INSERT INTO \`Property\` (\`Property\`, \`Value\`) VALUES ('POSAPIDIR', 'C:\\Shop PosAPI\\')" \
    -q "INSERT INTO \`Property\` (\`Property\`, \`Value\`) VALUES ('CASHIER', '$cashier')" ||
    fail "msibuild cannot write the copy's properties"
installed "the copy" "$cashier" "$copy" copy.log
[ -f "$shop/tolvex-send-data.exe" ] || fail "the copy: the program is not beside PosAPI.dll"
uninstall copy-uninstall "$copy"
nothing_installed "the copy's uninstall"

# 7. As the system installs it for a fleet tool (Group Policy at start-up,
# Intune, Configuration Manager): given nothing, into C:\PosAPI. The task is
# the Users group's, not the installing user's (Wine's installer runs as its
# one user; no part of the choice looks at who installs).
mkdir -p "$WINEPREFIX/drive_c/PosAPI"
cp "$library" "$WINEPREFIX/drive_c/PosAPI/PosAPI.dll"
installed "installed by a fleet tool" "the Users group" "$package" fleet.log
[ -f "$task" ] || fail "installed by a fleet tool: the Task Scheduler does not hold the task"
logged fleet.log "for $cashier" && fail "installed by a fleet tool: the task is the installing user's"
# Upgraded by the fleet tool, given nothing again: still the Users group's.
installed "upgraded by a fleet tool" "the Users group" "$rebuilt" fleet-upgrade.log

# Uninstalled with its task already deleted by hand, then, installed again,
# with a task the Task Scheduler cannot delete (a folder in its place): each
# uninstall ends with 0; the second says why in the log.
wine schtasks /Delete /TN "Tolvex Send Data" /F >/dev/null 2>&1
[ ! -e "$task" ] || fail "schtasks did not delete the task"
uninstall uninstall-task-gone "$rebuilt"
installed "installed again" "the Users group" "$package" fleet-again.log
rm -f "$task" && mkdir "$task" && touch "$task/in the way"
uninstall uninstall-task-stuck "$package"
logged uninstall-task-stuck.log 'warning: cannot delete the scheduled task "Tolvex Send Data"' ||
    fail "uninstall with a task that cannot be deleted: no warning in the log"

[ "$failures" -eq 0 ] && echo "the installer refuses a folder or an account it cannot serve before changing anything, installs, upgrades and uninstalls as a fleet needs it"
exit "$failures"
