/*
 * Paints the frame and its style-sheet background first, then fills the rule rectangle over them;
 * both setters repaint.
 */
#include "InformationBand.h"

#include <QPainter>

void InformationBand::SetRulePlace(const QRect& place) {
    rule = place;
    update();
}

void InformationBand::SetRuleColour(const QColor& colour) {
    ruleColour = colour;
    update();
}

void InformationBand::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter(this).fillRect(rule, ruleColour);
}
