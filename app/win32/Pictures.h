#pragma once

#include <windows.h>

#include "GdiObjects.h"

// A picture of the program's resources, made once into a bitmap with
// premultiplied alpha, ready to be blended onto the window.
class Picture {
public:
    Picture() = default;
    // The picture resource `id`: an image the build made at the size it is
    // shown, as netpbm's PAM (straight RGBA, 8 bits a channel), so that the
    // program decodes and scales nothing when it starts. Throws
    // std::runtime_error when it is missing or not such an image.
    explicit Picture(int id);

    int Width() const { return width; }
    int Height() const { return height; }
    // Draws it centred in `box`.
    void DrawCentred(HDC dc, const RECT& box) const;

private:
    gdi::Bitmap bitmap;
    int width = 0;
    int height = 0;
};
