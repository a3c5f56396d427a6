#pragma once

#include "form/WindowKeys.h"

class QKeyEvent;

// Which of the window's keys a key press is: one that its focused control
// left to the window.
design::WindowKey WindowKeyOf(const QKeyEvent& event);
