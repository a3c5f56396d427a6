// The desktop's theme as X11 desktops publish it (XSETTINGS), which tells the
// Linux window that a high-contrast theme is on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "XSettings.h"

namespace {

// Settings as a settings daemon writes them, in either byte order.
class Property {
public:
    explicit Property(bool bigEndian) : bigEndian(bigEndian) {
        bytes += bigEndian ? 'B' : 'l';
        bytes.append(3, '\0');
        Number(7, 4);  // serial
        Number(0, 4);  // the number of settings, set as they come
    }
    Property& Integer(const std::string& name, std::uint32_t value) {
        Head(0, name);
        Number(value, 4);
        return Counted();
    }
    Property& String(const std::string& name, const std::string& value) {
        Head(1, name);
        Number(static_cast<std::uint32_t>(value.size()), 4);
        Padded(value);
        return Counted();
    }
    Property& Colour(const std::string& name) {
        Head(2, name);
        for (int i = 0; i < 4; ++i) Number(0xffff, 2);
        return Counted();
    }
    std::string Bytes() const { return bytes; }

private:
    void Number(std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (bigEndian ? size - 1 - i : i);
            bytes += static_cast<char>(value >> shift & 0xff);
        }
    }
    void Padded(const std::string& text) {
        bytes += text;
        bytes.append((4 - text.size() % 4) % 4, '\0');
    }
    void Head(std::uint8_t type, const std::string& name) {
        bytes += static_cast<char>(type);
        bytes += '\0';
        Number(static_cast<std::uint32_t>(name.size()), 2);
        Padded(name);
        Number(3, 4);  // the serial that last changed it
    }
    Property& Counted() {
        ++count;
        const std::string before = bytes;
        bytes.resize(8);
        Number(count, 4);
        bytes += before.substr(12);
        return *this;
    }

    bool bigEndian;
    std::uint32_t count = 0;
    std::string bytes;
};

TEST(XSettings, FindsTheThemeAmongTheDesktopsSettings) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::string bytes = Property(bigEndian)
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
