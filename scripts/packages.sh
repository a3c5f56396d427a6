# Debian packages the build and the tests need; sourced by the scripts.
BUILD_PACKAGES=(cmake make g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libxcb1-dev fonts-dejavu-core fonts-liberation)
# The Debian package: built by CPack (dpkg-shlibdeps, file), checked by installing
# it and with desktop-file-validate and lintian.
PACKAGE_PACKAGES=(dpkg-dev file binutils desktop-file-utils lintian)
# The window managers and the Wayland compositor that the program is tried under (with
# what they need to start: a session bus, KDE's frame, MATE's settings), Xwayland, and
# Qt's Wayland platform.
DESKTOP_PACKAGES=(mutter kwin-x11 kwin-style-breeze xfwm4 metacity marco mate-settings-daemon-common
                  dbus-daemon xwayland qt6-wayland)
# The window's colours under GNOME's dark style (Qt's GTK platform theme) and what a screen
# reader reads of it through AT-SPI; systemd's user manager, systemd-analyze and the session
# bus's user units, which run and check the timer and service; the stand-in logind and
# desktop portal that see the hold on an ending session (python3-dbus with GLib's loop).
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev xvfb openbox x11-utils xdotool tzdata
               qt6-gtk-platformtheme gnome-themes-extra dbus-daemon at-spi2-core python3-pyatspi
               systemd dbus-user-session python3-dbus python3-gi
               "${PACKAGE_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}")
# Windows: the MinGW-w64 cross compilers (64- and 32-bit), GoogleTest's sources, Wine (both)
# with its own fonts; what makes the window's pictures and the program's icon at build time
# (librsvg, netpbm, icoutils, which also reads them back from the .exe); the display, window
# manager and tools that the window's tests use, and what their driver on the build machine is
# built with; zip for the release's zip, which the tests make too; wixl and msitools for the
# installer, a Windows Installer package; and what makes the stand-ins of Windows' own fonts
# for the windows-look prefix (fontTools, from DejaVu Sans Condensed).
WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64 g++-mingw-w64-i686 googletest wine wine64 wine32:i386 fonts-wine tzdata
                  librsvg2-bin netpbm icoutils xvfb openbox x11-utils xdotool g++ pkg-config libgtest-dev libxcb1-dev
                  zip wixl msitools python3-fonttools fonts-dejavu-extra)
