#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The window's two pictures, made at build time at the sizes the window shows
// them, so that a run reads and scales no picture file (nor loads a decoder).
QPixmap LogoPicture(qreal pixelRatio);
QPixmap EmblemPicture(qreal pixelRatio);
// The logo, as the menu entry shows it, for the taskbar and the window switcher.
QIcon ProgramIcon();
