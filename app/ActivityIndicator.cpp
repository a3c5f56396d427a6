#include "ActivityIndicator.h"

#include <QPainter>
#include <QTimerEvent>
#include <cmath>

namespace {

constexpr int kDotCount = 5;
constexpr double kDotRadius = 3.0;
constexpr int kSweepMs = 2400;    // one pass of the row across the control
constexpr int kDotDelayMs = 140;  // how far each dot trails the one ahead of it
constexpr int kFrameMs = 33;      // about 30 frames a second
const QColor kDotColour(0x2B, 0x6C, 0xC4);

// Where a dot is along the sweep, 0 to 1: it speeds in, lingers in the middle
// beside the others and speeds out, so the row gathers and spreads again.
double SweepPosition(double t) {
    const double centred = 2.0 * t - 1.0;  // -1 .. 1
    return 0.5 + 0.5 * centred * centred * centred;
}

}  // namespace

ActivityIndicator::ActivityIndicator(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void ActivityIndicator::Start() {
    if (timer.isActive()) return;
    clock.start();
    timer.start(kFrameMs, Qt::PreciseTimer, this);
    update();
}

void ActivityIndicator::Stop() {
    timer.stop();
    update();
}

QList<QPointF> ActivityIndicator::DotCentres() const {
    QList<QPointF> centres;
    if (!timer.isActive()) return centres;
    const double span = width() + 4 * kDotRadius;  // enter and leave beyond the edges
    const double y = height() / 2.0;
    const qint64 now = clock.elapsed();
    for (int dot = 0; dot < kDotCount; ++dot) {
        const qint64 age = now - dot * kDotDelayMs;
        if (age < 0) continue;  // not yet set off
        const double t = static_cast<double>(age % kSweepMs) / kSweepMs;
        centres.append(QPointF(SweepPosition(t) * span - 2 * kDotRadius, y));
    }
    return centres;
}

void ActivityIndicator::paintEvent(QPaintEvent*) {
    const QList<QPointF> centres = DotCentres();
    if (centres.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDotColour);
    for (const QPointF& centre : centres) painter.drawEllipse(centre, kDotRadius, kDotRadius);
}

void ActivityIndicator::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer.timerId())
        update();
    else
        QWidget::timerEvent(event);
}
