#pragma once

#include <windows.h>

#include "GdiObjects.h"

// A picture of the program's resources, decoded once into a bitmap of its
// shown size with premultiplied alpha, ready to be blended onto the window.
class Picture {
public:
    Picture() = default;
    // The PNG resource `id`, scaled proportionally to fit `width` x `height`.
    // Throws std::runtime_error when it cannot be read.
    Picture(int id, int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    // Draws it centred in `box`.
    void DrawCentred(HDC dc, const RECT& box) const;

private:
    gdi::Bitmap bitmap;
    int width = 0;
    int height = 0;
};
