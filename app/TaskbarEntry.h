#pragma once

class QWidget;

// Gives a tool window its own taskbar button, as a main window has, where the
// platform would otherwise leave tool windows off the taskbar.
void StandOnTaskbar(QWidget& window);
