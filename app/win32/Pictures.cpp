#include "Pictures.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Unreadable(const std::string& why) {
    throw std::runtime_error("The window's picture could not be read: " + why);
}

// The header of a PAM image: "P7", then lines "NAME value" up to "ENDHDR".
struct PamHeader {
    long width = 0, height = 0, depth = 0, maxval = 0;
    std::string_view tupleType;
    std::size_t pixelsOffset = 0;
};

PamHeader ReadPamHeader(std::string_view bytes) {
    if (!bytes.starts_with("P7\n")) Unreadable("it is not a PAM image");
    PamHeader header;
    std::size_t at = 3;
    for (;;) {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) Unreadable("its header has no end");
        const std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        if (line == "ENDHDR") break;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t space = line.find(' ');
        const std::string_view name = line.substr(0, space);
        const std::string_view value =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        if (name == "TUPLTYPE") {
            header.tupleType = value;
            continue;
        }
        long number = 0;
        for (char digit : value) {
            if (digit < '0' || digit > '9' || number > 100'000) Unreadable("bad header line");
            number = number * 10 + (digit - '0');
        }
        if (name == "WIDTH") header.width = number;
        if (name == "HEIGHT") header.height = number;
        if (name == "DEPTH") header.depth = number;
        if (name == "MAXVAL") header.maxval = number;
    }
    if (header.width <= 0 || header.height <= 0) Unreadable("it has no size");
    if (header.width > 4096 || header.height > 4096) Unreadable("it is too large");
    if (header.depth != 4 || header.maxval != 255 || header.tupleType != "RGB_ALPHA")
        Unreadable("it is not 8-bit RGBA");
    header.pixelsOffset = at;
    return header;
}

}  // namespace

Picture::Picture(int id) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RCDATA */);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) throw std::runtime_error("The window's picture is missing from the program");
    const std::string_view bytes(static_cast<const char*>(data), SizeofResource(module, found));

    const PamHeader header = ReadPamHeader(bytes);
    const std::size_t count = static_cast<std::size_t>(header.width) * header.height;
    if (bytes.size() - header.pixelsOffset < count * 4) Unreadable("its pixels are cut short");
    width = static_cast<int>(header.width);
    height = static_cast<int>(header.height);

    const BITMAPINFO info = gdi::TopDownBitmap(width, height);  // as the image's rows come
    void* pixels = nullptr;
    bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!bitmap) throw std::runtime_error("The system could not make a bitmap for a picture");

    // RGBA with straight alpha becomes BGRA premultiplied, as AlphaBlend wants it.
    const auto* source = reinterpret_cast<const std::uint8_t*>(bytes.data() + header.pixelsOffset);
    auto* target = static_cast<std::uint8_t*>(pixels);
    for (std::size_t i = 0; i < count; ++i, source += 4, target += 4) {
        const unsigned alpha = source[3];
        const auto premultiplied = [alpha](unsigned channel) {
            return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
        };
        target[0] = premultiplied(source[2]);
        target[1] = premultiplied(source[1]);
        target[2] = premultiplied(source[0]);
        target[3] = static_cast<std::uint8_t>(alpha);
    }
}

void Picture::DrawCentred(HDC dc, const RECT& box) const {
    if (!bitmap) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ before = SelectObject(source, bitmap.get());
    const int left = box.left + (box.right - box.left - width) / 2;
    const int top = box.top + (box.bottom - box.top - height) / 2;
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, left, top, width, height, source, 0, 0, width, height, blend);
    SelectObject(source, before);
    DeleteDC(source);
}
