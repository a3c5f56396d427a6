#pragma once

#include <cstdint>
#include <string>

// The desktop's settings as a settings daemon writes them into its XSETTINGS
// property, in either byte order.
class XSettingsProperty {
public:
    explicit XSettingsProperty(bool bigEndian) : bigEndian(bigEndian) {
        bytes += bigEndian ? 'B' : 'l';
        bytes.append(3, '\0');
        Number(7, 4);  // serial
        Number(0, 4);  // the number of settings, set as they come
    }
    XSettingsProperty& Integer(const std::string& name, std::uint32_t value) {
        Head(0, name);
        Number(value, 4);
        return Counted();
    }
    XSettingsProperty& String(const std::string& name, const std::string& value) {
        Head(1, name);
        Number(static_cast<std::uint32_t>(value.size()), 4);
        Padded(value);
        return Counted();
    }
    XSettingsProperty& Colour(const std::string& name) {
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
    XSettingsProperty& Counted() {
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
