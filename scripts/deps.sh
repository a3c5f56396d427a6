#!/usr/bin/env bash
# Installs the Debian packages named as arguments, but only those missing.
# Sourced or run by the other scripts; needs root (or sudo) when it installs.
set -euo pipefail

missing=()
for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing missing packages: ${missing[*]}"
# On a new machine automatic updates often hold the package locks for a while:
# wait for them rather than fail at once. apt-get waits for dpkg's lock when
# told to; for the lock of the package lists (apt 2.6 waits for it in no case)
# the update is tried again while another process holds it.
lock_wait=900
update_lists() {
    local waited=0 out
    until out=$($sudo env LC_ALL=C apt-get -o DPkg::Lock::Timeout=$lock_wait update -qq 2>&1); do
        if ! grep -q 'Could not get lock' <<<"$out" || [ $waited -ge $lock_wait ]; then
            printf '%s\n' "$out" >&2
            return 1
        fi
        [ $waited -eq 0 ] && echo "Waiting for another apt-get to release the package lists"
        sleep 5
        waited=$((waited + 5))
    done
    [ -z "$out" ] || printf '%s\n' "$out"
}
update_lists
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=$lock_wait \
    install -y -qq --no-install-recommends "${missing[@]}"
