#pragma once

#include "form/Palette.h"

// The shared palette for the desktop's colour scheme now: the look's own,
// unless the desktop's theme is a high-contrast one (XSETTINGS' Net/ThemeName),
// whose black and white the window then takes.
colours::Palette DesktopPalette();
