#pragma once

#include <windows.h>

#include "form/WindowKeys.h"

// Which of the window's keys a command is: Return and Escape as the keyboard's
// dialog navigation sends them (IDOK, IDCANCEL), the copy shortcut as the
// window's accelerator does.
design::WindowKey KeyOfCommand(WORD command);
