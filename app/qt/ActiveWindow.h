#pragma once

// Whether the window manager names a window that has the focus now (someone
// may be typing in another program). True where the platform cannot say: the
// window then never takes the keyboard by itself.
bool AnotherWindowHasFocus();
