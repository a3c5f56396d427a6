#pragma once

#include <QMargins>

class QWidget;

// How far the frame that the window system draws around a shown window reaches
// beyond its client area on each side; zero while it has none.
QMargins FrameExtents(const QWidget& window);
