#include "PlainToolTip.h"

#include <QFontMetricsF>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "TextMeasure.h"
#include "form/ToolTips.h"

QString PlainToolTip(std::u16string_view text) {
    if (text.empty()) return {};
    const QString plain = text_measure::ToQString(text);
    // As wide as its longest line, up to the tooltip's greatest width, where
    // it wraps: a table of that width, since Qt would otherwise choose a
    // narrower block of its own for a rich text.
    const QFontMetricsF metrics(QToolTip::font());
    qreal longest = 0;
    for (const QString& line : plain.split(QLatin1Char('\n')))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    const int width = static_cast<int>(std::ceil(std::min<qreal>(longest, tooltip::kMaxWidth)));
    return QStringLiteral(
               "<table width=\"%1\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
               "<td style=\"white-space:pre-wrap\">")
               .arg(width) +
           plain.toHtmlEscaped() + QStringLiteral("</td></tr></table>");
}
