#pragma once

#include <windows.h>

// A window's way to ask for attention without taking the keyboard from the
// program in use: its taskbar button flashes until the user brings it
// forward (FlashWindowEx).
void FlashUntilActivated(HWND window);
