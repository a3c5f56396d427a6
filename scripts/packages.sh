# Debian packages the build and the tests need; sourced by the scripts.
BUILD_PACKAGES=(cmake make g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libxcb1-dev fonts-dejavu-core fonts-liberation)
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev xvfb openbox x11-utils xdotool tzdata)
# The core for Windows: the MinGW-w64 cross compiler, GoogleTest's sources and Wine.
WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64 googletest wine wine64 tzdata)
