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
        ./usr/share/doc/tolvex-send-data/examples/tolvex-send-data.service \
        ./usr/share/doc/tolvex-send-data/examples/tolvex-send-data.timer \
        ./usr/share/doc/tolvex-send-data/examples/tolvex-send-data-autostart.desktop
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

# lintian as the distribution runs it; its warnings are shown, errors fail.
lintian --fail-on error "$deb" || fail "lintian reports errors"
echo "lintian reports no errors"
