#pragma once

#include <QString>

// The skin "TheBezier" as a Qt style sheet, made from the window's design:
// the backgrounds and frames, and the texts drawn on them in the skin's own
// colours, never the desktop's, which may be light on dark. The status can
// still turn red in its own palette; tooltips keep the desktop's colours.
QString SkinStyleSheet();
