#include "FixedValueLabel.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include "PlainToolTip.h"
#include "TextMeasure.h"

FixedValueLabel::FixedValueLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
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
    shown = text_measure::ToQString(
        fitting::ValueLine(text_measure::View(fittedText), width, text_measure::In(fittedFont)));
    setToolTip(shown == fittedText ? QString() : PlainToolTip(fittedText));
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
    const qreal width = only.naturalTextWidth();
    qreal x = area.left();
    if (alignment() & Qt::AlignRight)
        x = area.right() + 1 - width;
    else if (alignment() & Qt::AlignHCenter)
        x = area.left() + (area.width() - width) / 2;
    const qreal y = area.top() + (area.height() - only.height()) / 2;

    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    line.draw(&painter, QPointF(x, y));
}
