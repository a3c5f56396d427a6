#pragma once

#include <windows.h>

#include "form/AccessibleControls.h"

// What a screen reader meets through MSAA: each control with the role the
// shared table gives it (AccessibleControls.h), in place of the role the
// system would guess from its window class (a picture drawn by a static
// control is no static text). Everything else a screen reader asks is the
// system's own answer: the name (the control's text), its place, its state.
namespace msaa {

long RoleOf(design::AccessibleRole role);

// Has `control`, a system control, answer with the table's role for `name`.
// It takes the control's GWLP_USERDATA, which system controls leave to the
// program.
void GiveTableRole(HWND control, const char* name);

// For a window of the program's own class: its answer to WM_GETOBJECT, with
// the table's role for `name` (for the program's window, its frame's object,
// which Wine leaves without a role); 0 where it leaves the answer to the system.
LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const char* name);

}  // namespace msaa
