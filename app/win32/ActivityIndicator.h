#pragma once

#include <windows.h>

#include <cstdint>

#include "form/FormDesign.h"

// ActivityIndicator1: a row of dots moving across a child window while the
// send cycle works, drawn with GDI into a memory bitmap and copied at once,
// so that the motion does not flicker. Inactive when made.
class ActivityIndicator {
public:
    ActivityIndicator(HWND parent, const RECT& place);
    ~ActivityIndicator();
    ActivityIndicator(const ActivityIndicator&) = delete;
    ActivityIndicator& operator=(const ActivityIndicator&) = delete;

    HWND Handle() const { return window; }
    void Start();
    void Stop();
    bool Active() const { return active; }
    // What it paints behind the dots, and the dots.
    void SetColours(design::Colour background, design::Colour dots);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();

    HWND window = nullptr;
    bool active = false;
    std::uint64_t startedMs = 0;
    design::Colour background = design::look::kPanel;
    design::Colour dots = design::look::kDots;
};
