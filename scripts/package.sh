#!/usr/bin/env bash
# Builds the Debian package of the program and checks it: installed into a
# scratch root, run once against the stand-in library, its desktop entry
# validated and the package put through lintian. Usage: scripts/package.sh
# The package ends up in build-package/deb/, named tolvex-send-data_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/deps.sh "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

# Debian's own build flags, hardening included; CMake reads no CPPFLAGS, so
# they join the compiler's flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# A build of its own without the tests, which need more packages.
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVEX_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build-package -j "$(nproc)" >/dev/null
packaging/check-package.sh build-package build-package/standin build-package/deb
