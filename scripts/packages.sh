# Debian packages the build and the tests need; sourced by the scripts.
BUILD_PACKAGES=(cmake make g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libxcb1-dev fonts-dejavu-core fonts-liberation)
# The Debian package: built by CPack (dpkg-shlibdeps, file), checked by installing
# it and with desktop-file-validate and lintian.
PACKAGE_PACKAGES=(dpkg-dev file binutils desktop-file-utils lintian)
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev xvfb openbox x11-utils xdotool tzdata "${PACKAGE_PACKAGES[@]}")
# Windows: the MinGW-w64 cross compilers (64- and 32-bit), GoogleTest's sources, Wine (both)
# with its own fonts; what makes the window's pictures at build time (librsvg, netpbm); the
# display, window manager and tools that the window's tests use, and what their driver on the
# build machine is built with; and what makes the stand-ins of Windows' own fonts for the
# windows-look prefix (fontTools, from DejaVu Sans Condensed).
WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64 g++-mingw-w64-i686 googletest wine wine64 wine32:i386 fonts-wine tzdata
                  librsvg2-bin netpbm xvfb openbox x11-utils xdotool g++ pkg-config libgtest-dev libxcb1-dev
                  python3-fonttools fonts-dejavu-extra)
