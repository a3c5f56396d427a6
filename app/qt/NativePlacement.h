#pragma once

#include <QMargins>

class QWidget;

// Moves the window so that its frame, `frame` wide on each side in the window
// system's own pixels, meets the bottom-right corner of the primary screen's
// work area, reckoning in those pixels. Qt's device-independent pixels are
// whole numbers: under a scale factor such as 1.5 they cannot name every
// position of the screen, and a frame measured in the system's pixels cannot
// be mixed with them. False, having done nothing, where the window system
// does not say where its work area is, or works in Qt's pixels alone.
bool PlaceAtWorkAreaCornerNatively(QWidget& window, QMargins frame);
