#include "DesktopScheme.h"

#include <string_view>

#include "XSettings.h"

namespace {

constexpr design::Colour kBlack{0, 0, 0};
constexpr design::Colour kWhite{0xff, 0xff, 0xff};

// The colours of the desktops' high-contrast themes: black on white, or white
// on black for the inverse ones, what is pressed in the text's colour. Qt 6.4 has
// none of a GTK theme's colours to give: its palette stays its own.
colours::Scheme HighContrastScheme(std::string_view theme) {
    const bool inverse = theme.find("Inverse") != std::string_view::npos;
    const design::Colour window = inverse ? kBlack : kWhite;
    const design::Colour text = inverse ? kWhite : kBlack;
    return {window, text, text};
}

}  // namespace

colours::Palette DesktopPalette() {
    const std::optional<std::string> theme = xsettings::DesktopThemeName();
    if (!theme || !xsettings::IsHighContrastTheme(*theme)) return colours::Of(false, {});
    return colours::Of(true, HighContrastScheme(*theme));
}
