#include "PlainToolTip.h"

#include "TextMeasure.h"

QString PlainToolTip(std::u16string_view text) {
    if (text.empty()) return {};
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") +
           text_measure::ToQString(text).toHtmlEscaped() + QStringLiteral("</p>");
}
