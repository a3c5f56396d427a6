#include "ActivityIndicator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "AccessibleRoles.h"
#include "GdiObjects.h"
#include "WindowClass.h"
#include "form/ActivityMotion.h"
#include "form/FormDesign.h"

namespace {

constexpr wchar_t kClassName[] = L"TdxActivityIndicator";
constexpr UINT_PTR kFrameTimer = 1;

std::uint32_t Pixel(design::Colour colour) {
    return static_cast<std::uint32_t>(colour.red) << 16 |
           static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
}

// Blends a dot of the given centre into 32-bit pixels, each pixel covered by
// as much of the disc as falls on it: smooth edges at any position.
void BlendDot(std::vector<std::uint32_t>& pixels, int width, int height, activity::Point centre,
              design::Colour dot) {
    const double radius = activity::kDotRadius;
    const int left = std::max(0, static_cast<int>(std::floor(centre.x - radius - 1)));
    const int right = std::min(width - 1, static_cast<int>(std::ceil(centre.x + radius + 1)));
    const int top = std::max(0, static_cast<int>(std::floor(centre.y - radius - 1)));
    const int bottom = std::min(height - 1, static_cast<int>(std::ceil(centre.y + radius + 1)));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double distance = std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y);
            const double cover = std::clamp(radius + 0.5 - distance, 0.0, 1.0);
            if (cover <= 0) continue;
            std::uint32_t& pixel = pixels[static_cast<std::size_t>(y) * width + x];
            const auto mix = [cover](std::uint32_t under, int over) {
                return static_cast<std::uint32_t>(under + (over - static_cast<int>(under)) * cover +
                                                  0.5);
            };
            pixel = mix(pixel >> 16 & 0xff, dot.red) << 16 |
                    mix(pixel >> 8 & 0xff, dot.green) << 8 | mix(pixel & 0xff, dot.blue);
        }
    }
}

}  // namespace

ActivityIndicator::ActivityIndicator(HWND parent, const RECT& place) {
    static const ATOM registered = RegisterWindowClass(kClassName, &ActivityIndicator::WindowProc);
    if (!registered)
        throw std::runtime_error("The system could not register the activity indicator");
    window = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, place.left, place.top,
                             place.right - place.left, place.bottom - place.top, parent, nullptr,
                             GetModuleHandleW(nullptr), this);
    if (!window) throw std::runtime_error("The system could not make the activity indicator");
}

ActivityIndicator::~ActivityIndicator() {
    if (IsWindow(window)) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
}

void ActivityIndicator::Start() {
    if (active) return;
    active = true;
    startedMs = GetTickCount64();
    SetTimer(window, kFrameTimer, activity::kFrameMs, nullptr);
    InvalidateRect(window, nullptr, FALSE);
}

void ActivityIndicator::SetColours(design::Colour behind, design::Colour dotColour) {
    background = behind;
    dots = dotColour;
    InvalidateRect(window, nullptr, FALSE);
}

void ActivityIndicator::Stop() {
    if (!active) return;
    active = false;
    KillTimer(window, kFrameTimer);
    InvalidateRect(window, nullptr, FALSE);
}

LRESULT CALLBACK ActivityIndicator::WindowProc(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ActivityIndicator*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        switch (message) {
            case WM_ERASEBKGND:
                return 1;  // the paint covers everything
            case WM_PAINT:
                self->OnPaint();
                return 0;
            case WM_TIMER:
                if (wParam == kFrameTimer) InvalidateRect(window, nullptr, FALSE);
                return 0;
            case WM_GETOBJECT:
                if (const LRESULT answer =
                        msaa::AnswerGetObject(window, wParam, lParam, design::kIndicatorName))
                    return answer;
                break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void ActivityIndicator::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    const int width = client.right, height = client.bottom;
    if (width > 0 && height > 0) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height,
                                          Pixel(background));
        if (active) {
            const auto elapsed = static_cast<std::int64_t>(GetTickCount64() - startedMs);
            for (const activity::Point& centre : activity::DotCentres(elapsed, width, height))
                BlendDot(pixels, width, height, centre, dots);
        }
        BITMAPINFO info = gdi::TopDownBitmap(width, height);
        // The frame is made in memory and copied in one go.
        SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, pixels.data(), &info,
                          DIB_RGB_COLORS);
    }
    EndPaint(window, &paint);
}
