#pragma once

#include <QFont>
#include <QLabel>

// A value label of fixed size. Its text, plain and on one line, stands at the
// label's right edge, fitted as every window fits a value (fitting::ValueLine):
// a line break shows as a blank, and a text too long for the label loses its
// beginning to "…"; the whole text is then the label's tooltip.
class FixedValueLabel final : public QLabel {
public:
    explicit FixedValueLabel(QWidget* parent = nullptr);

    // A label of fixed size has no use for a measure of its text. Asking QLabel
    // for one would load the label's font at start-up, while the label is still
    // empty; it is loaded when there is a value to draw.
    QSize sizeHint() const override { return maximumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }

    // The text as it is drawn.
    QString ShownText();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Fits the text to the label again if the text, the width or the font changed.
    void fit();

    QString fittedText;
    int fittedWidth = -1;
    QFont fittedFont;
    QString shown;
};
