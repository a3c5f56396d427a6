#include "StatusLabel.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "PlainToolTip.h"
#include "TextMeasure.h"
#include "form/StatusText.h"
#include "form/ToolTips.h"

namespace {

QTextLayout::FormatRange Highlight(int start, int length, const QPalette& palette) {
    QTextCharFormat format;
    format.setBackground(palette.brush(QPalette::Highlight));
    format.setForeground(palette.brush(QPalette::HighlightedText));
    return {start, length, format};
}

}  // namespace

// The text laid out for the label: each line drawn on its own, as the shared
// layout placed it, and the part of the text it shows. A last line that ends
// with "…" shows the text from its start up to there; its "…" stands for the rest.
struct StatusLabel::Layout {
    QString text;
    QSize size;
    QFont font;

    struct Row {
        std::unique_ptr<QTextLayout> drawn;
        int start = 0;   // where its part begins in the text
        int length = 0;  // how much of the text it shows, without its "…"
    };
    std::vector<Row> rows;
    bool elided = false;
    qreal top = 0;
    qreal lineHeight = 0;
};

StatusLabel::StatusLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // Only now: a text set while QLabel is being made has Qt make the label's
    // accessible interface then, as a QLabel's, and keep it.
    setText(text);
    // A click gives it the focus (mousePressEvent), not its focus policy: a
    // QLabel that can take the focus keeps a rich-text editor for its text,
    // remade on every new text, which this label, drawing itself, never uses.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::IBeamCursor);
    setToolTipDuration(tooltip::kShownMs);
}

StatusLabel::~StatusLabel() = default;

void StatusLabel::ensureLayout() {
    if (layout && layout->text == text() && layout->size == size() && layout->font == font())
        return;
    // A new text starts with nothing selected; the paint under way shows it.
    if (!layout || layout->text != text()) selectionAnchor = selectionCursor = 0;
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
    l.lineHeight = placed.lineHeight;
    l.elided = placed.lines.cut;
    l.top = placed.top;
    QTextOption centred(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::NoWrap);
    const std::size_t count = placed.lines.lines.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string& shown = placed.lines.lines[i];
        Layout::Row row;
        row.start = static_cast<int>(placed.lines.starts[i]);
        row.length = static_cast<int>(shown.size()) - (l.elided && i + 1 == count ? 1 : 0);
        row.drawn = std::make_unique<QTextLayout>(text_measure::ToQString(shown), l.font);
        row.drawn->setTextOption(centred);
        row.drawn->setCacheEnabled(true);
        row.drawn->beginLayout();
        QTextLine line = row.drawn->createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(placed.width);
        line.setPosition(QPointF(placed.left, placed.top + static_cast<qreal>(i) * l.lineHeight));
        row.drawn->endLayout();
        l.rows.push_back(std::move(row));
    }
    setToolTip(PlainToolTip(tooltip::TextOf(placed.lines, text_measure::View(l.text))));
}

QStringList StatusLabel::VisibleLines() {
    ensureLayout();
    QStringList lines;
    for (const Layout::Row& row : layout->rows) lines << row.drawn->text();
    return lines;
}

void StatusLabel::paintEvent(QPaintEvent*) {
    if (text().isEmpty()) return;
    ensureLayout();
    const Layout& l = *layout;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));

    const int from = std::min(selectionAnchor, selectionCursor);
    const int to = std::max(selectionAnchor, selectionCursor);
    for (std::size_t i = 0; i < l.rows.size(); ++i) {
        const Layout::Row& row = l.rows[i];
        QList<QTextLayout::FormatRange> selection;
        const int rowFrom = std::max(from, row.start) - row.start;
        int rowTo = std::min(to, row.start + row.length) - row.start;
        // Selected to the text's end: the "…" that stands for the rest with it.
        const bool last = i + 1 == l.rows.size();
        if (last && l.elided && to == l.text.size() && from <= row.start + row.length)
            rowTo = row.length + 1;
        if (rowFrom < rowTo) selection << Highlight(rowFrom, rowTo - rowFrom, palette());
        row.drawn->draw(&painter, QPointF(0, 0), selection);
    }
}

int StatusLabel::rowAt(qreal y) const {
    const Layout& l = *layout;
    const int row = static_cast<int>(std::floor((y - l.top) / l.lineHeight));
    return std::clamp(row, 0, static_cast<int>(l.rows.size()) - 1);
}

int StatusLabel::positionAt(QPointF point) {
    ensureLayout();
    const Layout& l = *layout;
    if (l.rows.empty() || point.y() < l.top) return 0;
    const int index = rowAt(point.y());
    const Layout::Row& row = l.rows[index];
    const int inRow = row.drawn->lineAt(0).xToCursor(point.x());
    const bool last = index + 1 == static_cast<int>(l.rows.size());
    if (last && l.elided && inRow > row.length) return static_cast<int>(l.text.size());
    return row.start + std::min(inRow, row.length);
}

void StatusLabel::select(int anchor, int cursor) {
    if (anchor == selectionAnchor && cursor == selectionCursor) return;
    selectionAnchor = anchor;
    selectionCursor = cursor;
    update();
}

QString StatusLabel::SelectedText() const {
    const int from = std::min(selectionAnchor, selectionCursor);
    const int to = std::max(selectionAnchor, selectionCursor);
    return text().mid(from, to - from);
}

void StatusLabel::SelectAll() {
    select(0, static_cast<int>(text().size()));
}

void StatusLabel::Copy() const {
    const QString selected = SelectedText();
    QGuiApplication::clipboard()->setText(selected.isEmpty() ? text() : selected);
}

bool StatusLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) ensureLayout();
    return QLabel::event(event);
}

void StatusLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const int position = positionAt(event->position());
    select(position, position);
    selecting = true;
}

void StatusLabel::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting) return QLabel::mouseMoveEvent(event);
    select(selectionAnchor, positionAt(event->position()));
}

void StatusLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (!selecting || event->button() != Qt::LeftButton) return QLabel::mouseReleaseEvent(event);
    selecting = false;
    // Where the system has one, the selection is offered to a middle click.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && !SelectedText().isEmpty())
        clipboard->setText(SelectedText(), QClipboard::Selection);
}

void StatusLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mouseDoubleClickEvent(event);
    SelectAll();
}

void StatusLabel::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy))
        Copy();
    else if (event->matches(QKeySequence::SelectAll))
        SelectAll();
    else
        QLabel::keyPressEvent(event);
}
