#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QWidget>

#include "form/FormDesign.h"

// A row of dots that travel across the control from left to right while it is
// active, to show that the send cycle is still working. Draws no background.
class ActivityIndicator : public QWidget {
    Q_OBJECT

public:
    explicit ActivityIndicator(QWidget* parent = nullptr);

    void Start();
    void Stop();
    bool IsActive() const { return timer.isActive(); }
    // The dots' colour, the palette's.
    void SetColour(design::Colour colour);

    // Centres of the dots as drawn now: empty while inactive.
    QList<QPointF> DotCentres() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer timer;
    QElapsedTimer clock;  // time since Start, which sets the dots' phase
    design::Colour dots = design::look::kDots;
};
