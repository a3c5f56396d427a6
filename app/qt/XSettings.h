#pragma once

#include <optional>
#include <string>
#include <string_view>

// The desktop's settings as X11 desktops publish them to every toolkit
// (XSETTINGS: the property _XSETTINGS_SETTINGS of the owner of the selection
// _XSETTINGS_S<screen>, which GNOME's, MATE's and Xfce's settings daemons
// keep up to date).
namespace xsettings {

// The string setting `name` in the property's bytes; none where the bytes
// hold no such setting, or are not settings at all.
std::optional<std::string> StringSetting(std::string_view property, std::string_view name);

// Whether a theme of that name is one of the desktops' high-contrast themes,
// "HighContrast" and "HighContrastInverse" (which GTK itself and GNOME's
// libraries take for high contrast when they see them as the theme's name).
bool IsHighContrastTheme(std::string_view themeName);

// The desktop's Net/ThemeName now; none where no settings daemon runs or the
// window is not on X11.
std::optional<std::string> DesktopThemeName();

}  // namespace xsettings
