#pragma once

#include <QColor>
#include <QFrame>
#include <QRect>

// The information band: its background comes from the style sheet; the rule
// along its bottom edge stands where the shared layout puts it.
class InformationBand final : public QFrame {
public:
    explicit InformationBand(QWidget* parent) : QFrame(parent) {}

    // In the band's own coordinates.
    void SetRulePlace(const QRect& place);
    void SetRuleColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect rule;
    QColor ruleColour;
};
