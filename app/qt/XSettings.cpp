#include "XSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace xsettings {
namespace {

// Reads the property's numbers in the byte order its first byte names.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes(bytes) {
        bigEndian = !bytes.empty() && bytes[0] == 'B';
    }
    bool Skip(std::size_t count) {
        if (bytes.size() - at < count) return false;
        at += count;
        return true;
    }
    std::optional<std::uint32_t> Number(std::size_t size) {
        if (bytes.size() - at < size) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const auto byte =
                static_cast<unsigned char>(bytes[at + (bigEndian ? i : size - 1 - i)]);
            value = value << 8 | byte;
        }
        at += size;
        return value;
    }
    std::optional<std::string_view> Text(std::size_t length) {
        if (bytes.size() - at < length) return std::nullopt;
        const std::string_view text = bytes.substr(at, length);
        at += length;
        return text;
    }
    // Past the padding of a field of `length` bytes to a multiple of four.
    bool SkipPadding(std::size_t length) { return Skip((4 - length % 4) % 4); }

private:
    std::string_view bytes;
    std::size_t at = 0;
    bool bigEndian = false;
};

enum SettingType : std::uint8_t { kInteger = 0, kString = 1, kColour = 2 };

}  // namespace

std::optional<std::string> StringSetting(std::string_view property, std::string_view name) {
    Reader reader(property);
    // Byte order, three unused bytes, the serial, the number of settings.
    if (!reader.Skip(4) || !reader.Number(4)) return std::nullopt;
    const auto count = reader.Number(4);
    if (!count) return std::nullopt;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto type = reader.Number(1);
        if (!type || !reader.Skip(1)) return std::nullopt;
        const auto nameLength = reader.Number(2);
        if (!nameLength) return std::nullopt;
        const auto settingName = reader.Text(*nameLength);
        if (!settingName || !reader.SkipPadding(*nameLength) || !reader.Number(4))
            return std::nullopt;  // the last serial that changed it follows the name
        switch (*type) {
            case kInteger:
                if (!reader.Skip(4)) return std::nullopt;
                break;
            case kString: {
                const auto length = reader.Number(4);
                if (!length) return std::nullopt;
                const auto value = reader.Text(*length);
                if (!value || !reader.SkipPadding(*length)) return std::nullopt;
                if (*settingName == name) return std::string(*value);
                break;
            }
            case kColour:
                if (!reader.Skip(8)) return std::nullopt;
                break;
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

bool IsHighContrastTheme(std::string_view themeName) {
    constexpr std::string_view kPrefix = "highcontrast";
    if (themeName.size() < kPrefix.size()) return false;
    return std::equal(kPrefix.begin(), kPrefix.end(), themeName.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace xsettings
