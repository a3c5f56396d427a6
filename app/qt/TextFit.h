#pragma once

#include <QFont>
#include <QString>

// Fitting a text from the library into a label of fixed size, drawn as plain
// text: measured as one unwrapped line and cut only between whole characters
// (never inside a glyph cluster or a surrogate pair), with "…" where it is cut.
namespace textfit {

// The width of `text` drawn on one line in `font`.
qreal Width(const QString& text, const QFont& font);
// The length of the longest beginning of `text` at most `width` wide.
int FittingPrefix(const QString& text, const QFont& font, qreal width);
// Where the longest end of `text` at most `width` wide begins.
int FittingSuffixStart(const QString& text, const QFont& font, qreal width);

// `text` when it fits `width`; else "…" and as much of its end as fits with it.
QString ElideStart(const QString& text, const QFont& font, qreal width);

// Line breaks as blanks: a label of one line shows a text of several so.
QString OnOneLine(QString text);

// A tooltip that shows `text` exactly as written. Qt guesses whether a
// tooltip is rich text; this one is, and its markup only keeps the text's
// characters, blanks and line breaks as they are.
QString PlainToolTip(const QString& text);

}  // namespace textfit
