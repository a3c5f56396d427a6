#include "FrameExtents.h"

#include <QWidget>
#include <QWindow>

QMargins FrameExtents(const QWidget& window) {
    return window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
}
