#include "TextFit.h"

#include <QTextLayout>
#include <algorithm>
#include <limits>
#include <vector>

#include "DisplayText.h"

namespace textfit {
namespace {

// One unwrapped line of a text, asked where each character boundary falls.
// Unlike QFontMetrics, it takes no U+009C for a separator of alternatives.
class Line {
public:
    Line(const QString& text, const QFont& font) : layout(text, font) {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        line = layout.createLine();
        if (line.isValid()) line.setLineWidth(std::numeric_limits<int>::max() / 4);
        layout.endLayout();
    }
    qreal Width() const { return line.isValid() ? line.naturalTextWidth() : 0; }
    qreal X(int position) const { return line.isValid() ? line.cursorToX(position) : 0; }
    // The positions between whole characters, from 0 to the text's end.
    std::vector<int> Boundaries() const {
        std::vector<int> boundaries;
        for (int position = 0; position <= layout.text().size(); ++position)
            if (layout.isValidCursorPosition(position)) boundaries.push_back(position);
        return boundaries;
    }

private:
    QTextLayout layout;
    QTextLine line;
};

}  // namespace

qreal Width(const QString& text, const QFont& font) {
    return text.isEmpty() ? 0 : Line(text, font).Width();
}

int FittingPrefix(const QString& text, const QFont& font, qreal width) {
    if (text.isEmpty()) return 0;
    const Line line(text, font);
    const std::vector<int> boundaries = line.Boundaries();
    const qreal start = line.X(0);
    const auto beyond =
        std::partition_point(boundaries.begin() + 1, boundaries.end(),
                             [&](int boundary) { return line.X(boundary) - start <= width; });
    return *(beyond - 1);
}

int FittingSuffixStart(const QString& text, const QFont& font, qreal width) {
    if (text.isEmpty()) return 0;
    const Line line(text, font);
    const std::vector<int> boundaries = line.Boundaries();
    const qreal end = line.X(static_cast<int>(text.size()));
    return *std::partition_point(boundaries.begin(), boundaries.end() - 1,
                                 [&](int boundary) { return end - line.X(boundary) > width; });
}

QString ElideStart(const QString& text, const QFont& font, qreal width) {
    if (Width(text, font) <= width) return text;
    const QString ellipsis = QString::fromUtf16(display::kEllipsis);
    const int start = FittingSuffixStart(text, font, width - Width(ellipsis, font));
    return ellipsis + text.mid(start);
}

QString OnOneLine(QString text) {
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return text;
}

QString PlainToolTip(const QString& text) {
    if (text.isEmpty()) return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

}  // namespace textfit
