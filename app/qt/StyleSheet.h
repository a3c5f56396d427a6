#pragma once

#include <QString>

#include "form/Palette.h"

// The window's own look, "TheBezier", as a Qt style sheet, drawn in the shared palette's
// colours: the backgrounds and frames, and the texts drawn on them in the
// palette's own colours, never the desktop's, which may be light on dark. The
// status can still turn red in its own palette; tooltips keep the desktop's
// colours.
QString LookStyleSheet(const colours::Palette& palette);
