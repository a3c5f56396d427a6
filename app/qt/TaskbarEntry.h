#pragma once

class QWidget;

// Gives the tool window its own taskbar button, as a main window has, where
// the platform would otherwise leave tool windows off the taskbar. Called as
// the window is shown, before the platform maps it.
void StandOnTaskbar(QWidget& window);
