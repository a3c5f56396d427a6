#pragma once

// Whether the window manager names a window that has the focus now (someone
// may be typing in another program). True without a display to ask, so that
// the window then takes the keyboard from no one; false where no window has
// the focus or the window manager does not say which one has it (no
// _NET_ACTIVE_WINDOW), since nobody can be typing elsewhere that we know of.
bool AnotherWindowHasFocus();
