#include "ActivityIndicator.h"

#include <QPainter>
#include <QTimerEvent>

#include "form/ActivityMotion.h"
#include "form/FormDesign.h"

ActivityIndicator::ActivityIndicator(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void ActivityIndicator::Start() {
    if (timer.isActive()) return;
    clock.start();
    timer.start(activity::kFrameMs, Qt::PreciseTimer, this);
    update();
}

void ActivityIndicator::SetColour(design::Colour colour) {
    dots = colour;
    update();
}

void ActivityIndicator::Stop() {
    timer.stop();
    update();
}

QList<QPointF> ActivityIndicator::DotCentres() const {
    QList<QPointF> centres;
    if (!timer.isActive()) return centres;
    for (const activity::Point& dot : activity::DotCentres(clock.elapsed(), width(), height()))
        centres.append(QPointF(dot.x, dot.y));
    return centres;
}

void ActivityIndicator::paintEvent(QPaintEvent*) {
    const QList<QPointF> centres = DotCentres();
    if (centres.isEmpty()) return;
    const design::Colour colour = dots;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(colour.red, colour.green, colour.blue));
    for (const QPointF& centre : centres)
        painter.drawEllipse(centre, activity::kDotRadius, activity::kDotRadius);
}

void ActivityIndicator::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer.timerId())
        update();
    else
        QWidget::timerEvent(event);
}
