#include "StatusLabel.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>
#include <vector>

#include "PlainToolTip.h"
#include "TextMeasure.h"
#include "form/StatusText.h"
#include "form/ToolTips.h"

// The text laid out for the label: each line drawn on its own, as the shared
// layout placed it.
struct StatusLabel::Layout {
    QString text;
    QSize size;
    QFont font;
    std::vector<std::unique_ptr<QTextLayout>> rows;
};

StatusLabel::StatusLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // Only now: a text set while QLabel is being made has Qt make the label's
    // accessible interface then, as a QLabel's, and keep it.
    setText(text);
    // A QLabel that can take the focus keeps a rich-text editor for its text,
    // remade on every new text, which this label, drawing itself, never uses.
    setFocusPolicy(Qt::NoFocus);
    setToolTipDuration(tooltip::kShownMs);
}

StatusLabel::~StatusLabel() = default;

void StatusLabel::ensureLayout() {
    if (layout && layout->text == text() && layout->size == size() && layout->font == font())
        return;
    layout = std::make_unique<Layout>();
    Layout& l = *layout;
    l.text = text();
    l.size = size();
    l.font = font();
    if (l.text.isEmpty()) return;

    const QFont& font = l.font;
    const status_text::Placed placed = status_text::Place(
        text_measure::View(l.text), l.size.width(), l.size.height(),
        [&font](std::u16string_view shown) {
            // Another face draws the letters the font lacks.
            return shown.empty() ? QFontMetricsF(font).lineSpacing()
                                 : text_measure::LineHeight(text_measure::ToQString(shown), font);
        },
        text_measure::In(l.font));
    QTextOption centred(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::NoWrap);
    const std::size_t count = placed.lines.lines.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto row =
            std::make_unique<QTextLayout>(text_measure::ToQString(placed.lines.lines[i]), l.font);
        row->setTextOption(centred);
        row->setCacheEnabled(true);
        row->beginLayout();
        QTextLine line = row->createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(placed.width);
        line.setPosition(
            QPointF(placed.left, placed.top + static_cast<qreal>(i) * placed.lineHeight));
        row->endLayout();
        l.rows.push_back(std::move(row));
    }
    setToolTip(PlainToolTip(tooltip::TextOf(placed.lines, text_measure::View(l.text))));
}

QStringList StatusLabel::VisibleLines() {
    ensureLayout();
    QStringList lines;
    for (const auto& row : layout->rows) lines << row->text();
    return lines;
}

void StatusLabel::paintEvent(QPaintEvent*) {
    if (text().isEmpty()) return;
    ensureLayout();
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    for (const auto& row : layout->rows) row->draw(&painter, QPointF(0, 0));
}

void StatusLabel::Copy() const {
    QGuiApplication::clipboard()->setText(text());
}

bool StatusLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) ensureLayout();
    return QLabel::event(event);
}
