#pragma once

#include <QFont>
#include <QString>

#include "form/TextFitting.h"

// How Qt draws a text on one line, for the shared fitting: the width it
// takes, with the glyphs shaped as Qt shapes them (and, unlike QFontMetrics,
// no U+009C taken for a separator of alternatives).
namespace text_measure {

// A measure for one fitting of texts in `font`. Parts of one text it has laid
// out are measured within that text's line, so a long text is shaped once.
fitting::Measure In(const QFont& font);

// The height of a line of `text` in `font`, its leading included, with the
// faces that stand in for the letters the font lacks.
qreal LineHeight(const QString& text, const QFont& font);

// Qt's text as the shared fitting reads it, without a copy.
inline std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}
inline QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace text_measure
