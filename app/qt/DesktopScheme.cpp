#include "DesktopScheme.h"

#include <QGuiApplication>
#include <QPalette>

#include "XSettings.h"

namespace {

design::Colour ColourOf(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

}  // namespace

colours::Palette DesktopPalette() {
    const std::optional<std::string> theme = xsettings::DesktopThemeName();
    const bool highContrast = theme && xsettings::IsHighContrastTheme(*theme);
    colours::Scheme scheme{};
    if (highContrast) {
        const QPalette desktop = QGuiApplication::palette();
        scheme = {ColourOf(desktop.color(QPalette::Window)),
                  ColourOf(desktop.color(QPalette::WindowText)),
                  ColourOf(desktop.color(QPalette::Highlight)),
                  ColourOf(desktop.color(QPalette::HighlightedText))};
    }
    return colours::Of(highContrast, scheme);
}
