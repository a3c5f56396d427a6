#!/usr/bin/env bash
# Builds the Windows release, for each architecture: the installer (a Windows
# Installer package, installer/windows/), and a zip for setting up by hand
# with the program, a short text saying where to put it, what its exit status
# means and how to start it from the Task Scheduler, and the Task Scheduler's
# task definition (packaging/windows/make-zip.sh).
# Usage: scripts/release-windows.sh
# Writes dist/tolvex-send-data-<version>-windows-x86_64.msi and .zip, and
# -x86.msi and .zip.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh "${WINDOWS_PACKAGES[@]}"

version=$(sed -n 's/^project(TolvexSendData VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mkdir -p dist
# preset, MinGW triplet, architecture as the file names say it, and as people do
for build in "windows x86_64-w64-mingw32 x86_64 64-bit" "windows-i686 i686-w64-mingw32 x86 32-bit"; do
    read -r preset triplet architecture bits <<<"$build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)" --target tolvex-send-data tolvex_msi >/dev/null
    binary_dir=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "build-$preset/CMakeCache.txt")
    program=$(mktemp -d)/tolvex-send-data.exe
    "$triplet-strip" -o "$program" "$binary_dir/bin/tolvex-send-data.exe"
    zip_file="$PWD/dist/tolvex-send-data-$version-windows-$architecture.zip"
    packaging/windows/make-zip.sh "$program" "$version" "$bits ($architecture)" "$zip_file"
    rm -rf "$(dirname "$program")"
    echo "wrote dist/${zip_file##*/}"
    msi_file="dist/tolvex-send-data-$version-windows-$architecture.msi"
    cp "$binary_dir/tolvex-send-data.msi" "$msi_file"
    echo "wrote $msi_file"
done
