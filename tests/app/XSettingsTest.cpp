// The desktop's theme as X11 desktops publish it (XSETTINGS), which tells the
// Linux window that a high-contrast theme is on.
#include <gtest/gtest.h>

#include <string>

#include "XSettings.h"
#include "XSettingsProperty.h"

namespace {

TEST(XSettings, FindsTheThemeAmongTheDesktopsSettings) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::string bytes = XSettingsProperty(bigEndian)
                                      .Integer("Gtk/CursorThemeSize", 24)
                                      .Colour("Gtk/Color")
                                      .String("Gtk/FontName", "Cantarell 11")
                                      .String("Net/ThemeName", "HighContrastInverse")
                                      .Bytes();
        EXPECT_EQ(xsettings::StringSetting(bytes, "Net/ThemeName"), "HighContrastInverse");
        EXPECT_EQ(xsettings::StringSetting(bytes, "Gtk/FontName"), "Cantarell 11");
        EXPECT_EQ(xsettings::StringSetting(bytes, "Net/IconThemeName"), std::nullopt);
        // Cut anywhere, the bytes give nothing rather than a wrong answer.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            const auto found = xsettings::StringSetting(bytes.substr(0, cut), "Net/ThemeName");
            EXPECT_TRUE(!found || *found == "HighContrastInverse") << cut;
        }
    }
}

TEST(XSettings, KnowsTheDesktopsHighContrastThemes) {
    struct Case {
        const char* theme;
        bool highContrast;
    };
    for (const Case& c : {Case{"HighContrast", true}, Case{"HighContrastInverse", true},
                          Case{"highcontrast", true}, Case{"Adwaita", false},
                          Case{"Adwaita-dark", false}, Case{"", false}, Case{"High", false}})
        EXPECT_EQ(xsettings::IsHighContrastTheme(c.theme), c.highContrast) << c.theme;
}

}  // namespace
