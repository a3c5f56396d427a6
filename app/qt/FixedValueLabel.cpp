#include "FixedValueLabel.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include "PlainToolTip.h"
#include "TextMeasure.h"
#include "form/ToolTips.h"

FixedValueLabel::FixedValueLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);  // as it draws: a value's end matters
    setToolTipDuration(tooltip::kShownMs);
}

QString FixedValueLabel::ShownText() {
    fit();
    return shown;
}

bool FixedValueLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) fit();
    return QLabel::event(event);
}

void FixedValueLabel::fit() {
    const int width = contentsRect().width();
    if (text() == fittedText && width == fittedWidth && font() == fittedFont) return;
    fittedText = text();
    fittedWidth = width;
    fittedFont = font();
    const std::u16string_view whole = text_measure::View(fittedText);
    const fitting::Lines fitted = fitting::ValueLine(whole, width, text_measure::In(fittedFont));
    shown = fitted.lines.empty() ? QString() : text_measure::ToQString(fitted.lines.front());
    setToolTip(PlainToolTip(tooltip::TextOf(fitted, whole)));
}

void FixedValueLabel::paintEvent(QPaintEvent*) {
    if (text().isEmpty()) return;
    fit();
    QTextLayout line(shown, font());
    QTextOption unwrapped;
    unwrapped.setWrapMode(QTextOption::NoWrap);
    line.setTextOption(unwrapped);
    line.beginLayout();
    QTextLine only = line.createLine();
    if (only.isValid()) only.setLineWidth(1 << 20);
    line.endLayout();
    if (!only.isValid()) return;

    const QRectF area = contentsRect();
    const qreal x = area.right() + 1 - only.naturalTextWidth();
    const qreal y = area.top() + (area.height() - only.height()) / 2;

    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    line.draw(&painter, QPointF(x, y));
}
