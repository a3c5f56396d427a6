#pragma once

#include <QString>

// The skin "TheBezier" as a Qt style sheet, made from the window's design.
// Text colours are left to the palette, so that the window text stays the
// system's and the status can turn red.
QString SkinStyleSheet();
