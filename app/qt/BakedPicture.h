#pragma once

#include <cstdint>

// A picture drawn at build time: premultiplied ARGB pixels, row by row, as
// QImage::Format_ARGB32_Premultiplied keeps them, for one device pixel ratio.
struct BakedPicture {
    int width;
    int height;
    const std::uint32_t* pixels;
};

// At one and at two device pixels per pixel, in that order.
extern const BakedPicture kBakedLogo[2];
extern const BakedPicture kBakedEmblem[2];
// The window's icon in each of the sizes it comes in.
extern const BakedPicture kBakedIcons[];
extern const int kBakedIconCount;
