#!/usr/bin/env bash
# Builds the Debian package from a built tree with CPack, installs it into a
# scratch root with dpkg -x and checks it as a technician would meet it: the
# files it holds and its fields, the installed program's run against the
# stand-in library, the desktop entry, and lintian's verdict.
# Usage: check-package.sh <build dir> <stand-in library's dir> <scratch dir>
set -euo pipefail
shopt -s nullglob
build=$1
standin=$2
scratch=$3
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch"
if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    fail "CPack did not build the package"
fi
debs=("$scratch"/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package in $scratch, found ${#debs[@]}"
deb=${debs[0]}
echo "Package: $deb"

# The fields: a version in step with the changelog, dependencies computed from
# Qt's libraries, and none for the vendor's libPosAPI.so.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = tolvex-send-data ] || fail "package name $(field Package)"
changelog_version=$(dpkg-parsechangelog -l "$here/changelog" -S Version)
[ "$(field Version)" = "$changelog_version" ] ||
    fail "package version $(field Version), changelog's latest entry $changelog_version"
depends=$(field Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    grep -q "\b$needed\b" <<<"$depends" || fail "Depends lacks $needed"
done
if grep -qi posapi <<<"$depends"; then fail "Depends names the vendor's library"; fi

# Exactly the program's files: nothing of the stand-in library or the tests.
expected=$(
    cd "$here"
    printf '%s\n' \
        ./usr/bin/tolvex-send-data \
        ./usr/share/applications/tolvex-send-data.desktop \
        ./usr/share/man/man1/tolvex-send-data.1.gz \
        ./usr/share/doc/tolvex-send-data/copyright \
        ./usr/share/doc/tolvex-send-data/changelog.gz \
        ./usr/lib/systemd/user/tolvex-send-data.service \
        ./usr/lib/systemd/user/tolvex-send-data.timer \
        ./usr/libexec/tolvex-send-data/log-in \
        ./usr/libexec/tolvex-send-data/display-present \
        ./usr/lib/systemd/catalog/tolvex-send-data.catalog \
        ./etc/xdg/autostart/tolvex-send-data-autostart.desktop
    for icon in icons/hicolor/*/apps/*.png; do echo "./usr/share/$icon"; done
)
actual=$(dpkg-deb --contents "$deb" | awk '/^-/ {print $NF}')
diff <(sort <<<"$expected") <(sort <<<"$actual") ||
    fail "the package's files differ from the expected ones (< expected, > packaged)"

root="$scratch/root"
dpkg-deb --extract "$deb" "$root"
program="$root/usr/bin/tolvex-send-data"

# The installed program finds libPosAPI.so where the dynamic linker looks, not
# through a search path of its own into the build tree or beside itself.
if readelf --dynamic "$program" | grep -E 'RPATH|RUNPATH'; then
    fail "the installed program carries a library search path"
fi
if ! /sbin/ldconfig -p | grep -q 'libPosAPI\.so '; then
    status=0
    errors=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$program" 2>&1) || status=$?
    [ "$status" -eq 127 ] && grep -q libPosAPI.so <<<"$errors" ||
        fail "without libPosAPI.so the program should not start (exit status $status: $errors)"
fi

# One send cycle against the stand-in library: sent, status 0, nothing printed.
status=0
errors=$(LD_LIBRARY_PATH="$standin" POSAPI_STANDIN=instant QT_QPA_PLATFORM=offscreen \
    timeout 60 "$program" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "the installed program ended with exit status $status: $errors"
[ -z "$errors" ] || fail "the installed program printed: $errors"
echo "The installed program sent the stand-in's receipts (exit status 0)"

# The menu entry: valid, starting the installed program, with an installed icon.
entry="$root/usr/share/applications/tolvex-send-data.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$root/usr/bin/$exec_line" ] || fail "the entry's Exec=$exec_line is not the installed program"
icon=$(sed -n 's/^Icon=//p' "$entry")
icons=("$root"/usr/share/icons/hicolor/48x48/apps/"$icon".png)
[ ${#icons[@]} -eq 1 ] || fail "no 48x48 icon for the entry's Icon=$icon"
echo "The desktop entry is valid"

# The journal's catalog: where journalctl reads catalogs, and an entry for each
# run record's MESSAGE_ID once the catalog is rebuilt (Debian's systemd does it
# through a trigger on that folder).
journalctl --root="$root" --update-catalog || fail "journalctl rejects the package's catalog"
catalog=$(journalctl --root="$root" --list-catalog)
for id in 7073be0df8b14934ac55811f4404b738 e274984cc28d45dbb293e9e4eed92fac \
    54050e9176e34c69af30a3268c195e4b; do
    grep -q "^$id Tolvex Send Data" <<<"$catalog" || fail "the catalog has no entry for $id: $catalog"
done
echo "The journal catalog explains each run record"

# The schedule's units through the package's life, with dpkg and the package's
# own maintainer scripts in a root of their own (dpkg --root, the scripts run
# outside it with DPKG_ROOT set, which deb-systemd-helper honours). No systemd
# runs here, so what enabling does is shown in files: the links systemctl
# makes, which a user manager reads when it starts.
units_root="$scratch/installed"
mkdir -p "$units_root"/var/lib/dpkg/{info,updates,triggers}
touch "$units_root"/var/lib/dpkg/{status,available}
dpkg_root() {
    PATH="/usr/sbin:/sbin:$PATH" dpkg --root="$units_root" --force-script-chrootless \
        --force-not-root --force-depends "$@" >"$scratch/dpkg.log" 2>&1 ||
        { cat "$scratch/dpkg.log"; fail "dpkg $* failed"; }
}
links() { find "$@" -type l -name 'tolvex-send-data.*' 2>/dev/null | sort; }
dpkg_root --install "$deb"
for unit in tolvex-send-data.service tolvex-send-data.timer; do
    [ -f "$units_root/usr/lib/systemd/user/$unit" ] || fail "$unit is not where systemd looks"
done
autostart=etc/xdg/autostart/tolvex-send-data-autostart.desktop
[ -f "$units_root/$autostart" ] || fail "the autostart entry is not where desktops look"
grep -qx "/$autostart" "$units_root/var/lib/dpkg/info/tolvex-send-data.conffiles" ||
    fail "the autostart entry is no configuration file of the package's"
[ -z "$(links "$units_root")" ] || fail "the package enabled its units: $(links "$units_root")"
# Every user: the administrator's one command.
systemctl --root="$units_root" --global --quiet enable tolvex-send-data.timer
global_link="$units_root/etc/systemd/user/timers.target.wants/tolvex-send-data.timer"
[ "$(readlink "$global_link")" = /usr/lib/systemd/user/tolvex-send-data.timer ] ||
    fail "systemctl --global enable made no link for every user's timers.target"
# One user: the cashier's one command, as it works without a user manager
# (systemctl enables from the files then); the units are found in the scratch
# root, where a real system has them in its own /usr/lib/systemd/user.
mkdir -p "$scratch/home"
as_cashier() {
    env -u XDG_CONFIG_HOME HOME="$scratch/home" \
        SYSTEMD_UNIT_PATH="$units_root/usr/lib/systemd/user:" systemctl --user "$@"
}
as_cashier --quiet enable tolvex-send-data.timer
[ "$(as_cashier is-enabled tolvex-send-data.timer)" = enabled ] ||
    fail "systemctl --user enable did not enable the timer for the user"
[ -L "$scratch/home/.config/systemd/user/timers.target.wants/tolvex-send-data.timer" ] ||
    fail "systemctl --user enable made no link in the user's timers.target"
# Removing takes the units away; the links left point nowhere until a purge.
dpkg_root --remove tolvex-send-data
[ -z "$(find "$units_root/usr/lib/systemd" -type f 2>/dev/null)" ] || fail "removing left the units"
# Purging removes the links enabling made for every user, deb-systemd-helper's
# notes of them and the autostart entry (which a removal keeps, as any
# configuration file; it starts nothing without the timer); a user's own
# links are the user's.
dpkg_root --purge tolvex-send-data
[ -z "$(links "$units_root")" ] || fail "purging left links behind: $(links "$units_root")"
[ ! -e "$units_root/$autostart" ] || fail "purging left the autostart entry"
[ -z "$(find "$units_root/var/lib/systemd" -type f 2>/dev/null)" ] ||
    fail "purging left deb-systemd-helper's notes: $(find "$units_root/var/lib/systemd" -type f)"
echo "The units install disabled, enable for every user and for one, and go with a purge"

# An upgrade and a removal with user managers running: the scripts have each
# manager read the units anew. Shown with a systemctl that stands in for the
# real one (it names two running managers and notes every other call) and
# deb-systemd-helper and -invoke that do nothing, in a mount namespace whose
# /run/systemd/system says that systemd runs.
control="$scratch/control"
stand_ins="$scratch/stand-ins"
dpkg-deb --control "$deb" "$control"
mkdir -p "$stand_ins"
cat >"$stand_ins/systemctl" <<'EOF'
#!/bin/sh
case "$*" in
*list-units*) printf '%s loaded active running User Manager\n' user@1000.service user@1001.service ;;
*) echo "$*" >>"$SYSTEMCTL_CALLS" ;;
esac
EOF
printf '#!/bin/sh\n' >"$stand_ins/deb-systemd-helper"
cp "$stand_ins/deb-systemd-helper" "$stand_ins/deb-systemd-invoke"
chmod +x "$stand_ins"/*
in_running_system() {
    local namespace=(unshare --mount)
    [ "$(id -u)" = 0 ] || namespace=(unshare --map-root-user --mount)
    rm -f "$scratch/calls"
    env -u DPKG_ROOT PATH="$stand_ins:$PATH" SYSTEMCTL_CALLS="$scratch/calls" "${namespace[@]}" \
        sh -c 'mount -t tmpfs tmpfs /run && mkdir -p /run/systemd/system && exec sh "$@"' _ "$@"
}
reloaded="--quiet --user --machine=1000@ daemon-reload
--quiet --user --machine=1001@ daemon-reload"
if in_running_system -c true 2>/dev/null; then
    in_running_system "$control/postinst" configure 1.0 || fail "postinst configure failed"
    [ "$(cat "$scratch/calls" 2>/dev/null)" = "$reloaded" ] ||
        fail "the upgrade did not reload each running user manager: $(cat "$scratch/calls" 2>/dev/null)"
    in_running_system "$control/postrm" remove || fail "postrm remove failed"
    [ "$(cat "$scratch/calls" 2>/dev/null)" = "$reloaded" ] ||
        fail "the removal did not reload each running user manager: $(cat "$scratch/calls" 2>/dev/null)"
    echo "An upgrade and a removal reload every running user manager"
else
    echo "No mount namespace here: the reload of running user managers is not tried"
fi

# Installed by hand for one user, with no rights beyond theirs: the units where
# that user's manager reads them, the autostart entry in the user's own
# autostart folder, and the program named by its path under the prefix.
user_home="$scratch/user"
mkdir -p "$user_home"
env -u XDG_CONFIG_HOME HOME="$user_home" cmake --install "$build" --prefix "$user_home/.local" \
    >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; fail "cmake --install --prefix ~/.local failed"; }
user_units="$user_home/.local/share/systemd/user"
[ "$(sed -n 's/^ExecStart=.* //p' "$user_units/tolvex-send-data.service")" = "$user_home/.local/bin/tolvex-send-data" ] ||
    fail "the service installed under ~/.local does not start ~/.local/bin/tolvex-send-data"
[ -f "$user_units/tolvex-send-data.timer" ] || fail "no timer in ~/.local/share/systemd/user"
[ -f "$user_home/.config/autostart/tolvex-send-data-autostart.desktop" ] ||
    fail "the autostart entry is not in ~/.config/autostart"
echo "cmake --install --prefix ~/.local puts the schedule where the user's manager and desktop read it"

# lintian as the distribution runs it; its warnings are shown, errors fail.
lintian --fail-on error "$deb" || fail "lintian reports errors"
echo "lintian reports no errors"
