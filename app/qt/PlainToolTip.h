#pragma once

#include <QString>

// A tooltip that shows `text` exactly as written. Qt guesses whether a
// tooltip is rich text; this one is, and its markup only keeps the text's
// characters, blanks and line breaks as they are.
QString PlainToolTip(const QString& text);
