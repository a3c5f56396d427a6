#include "TaskbarEntry.h"

// On X11 and Wayland a tool window that belongs to no other window keeps its
// taskbar entry already.
void StandOnTaskbar(QWidget&) {}
