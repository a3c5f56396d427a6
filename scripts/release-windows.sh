#!/usr/bin/env bash
# Builds the Windows release: a zip for each architecture, with the program
# and a short text saying where to put it, what its exit status means and how
# to start it from the Task Scheduler. Usage: scripts/release-windows.sh
# Writes dist/tolvex-send-data-<version>-windows-x86_64.zip and -x86.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh "${WINDOWS_PACKAGES[@]}" zip

version=$(sed -n 's/^project(TolvexSendData VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mkdir -p dist
# preset, MinGW triplet, architecture as the file names say it, and as people do
for build in "windows x86_64-w64-mingw32 x86_64 64-bit" "windows-i686 i686-w64-mingw32 x86 32-bit"; do
    read -r preset triplet architecture bits <<<"$build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)" --target tolvex-send-data >/dev/null
    binary_dir=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "build-$preset/CMakeCache.txt")
    staging=$(mktemp -d)
    "$triplet-strip" -o "$staging/tolvex-send-data.exe" "$binary_dir/bin/tolvex-send-data.exe"
    # Notepad wants CR LF.
    sed -e "s/@PROJECT_VERSION@/$version/" -e "s/@ARCHITECTURE@/$bits ($architecture)/" \
        packaging/windows/README.txt.in | sed 's/$/\r/' >"$staging/README.txt"
    zip_file="$PWD/dist/tolvex-send-data-$version-windows-$architecture.zip"
    rm -f "$zip_file"
    (cd "$staging" && zip -q -X "$zip_file" tolvex-send-data.exe README.txt)
    rm -rf "$staging"
    echo "wrote dist/${zip_file##*/}"
done
