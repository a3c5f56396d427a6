#pragma once

#include "Palette.h"

// The shared palette for the desktop's colour scheme now: the skin's own,
// unless the desktop has a high-contrast theme (XSETTINGS' Net/ThemeName, as
// GNOME's high-contrast switch, MATE and Xfce set it), whose black and white
// the window then takes.
colours::Palette DesktopPalette();
