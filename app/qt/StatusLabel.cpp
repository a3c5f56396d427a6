#include "StatusLabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCharFormat>
#include <algorithm>

#include "DisplayText.h"
#include "TextFit.h"

namespace {

// The text as QTextLayout breaks lines: at U+2028. One code unit for one, so
// that positions in it are positions in the text.
QString WithLineSeparators(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar& c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            c = QChar(0x200B);  // zero width: "\r\n" is one break
        else if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator)
            c = QChar::LineSeparator;
    }
    return text;
}

QTextLayout::FormatRange Highlight(int start, int length, const QPalette& palette) {
    QTextCharFormat format;
    format.setBackground(palette.brush(QPalette::Highlight));
    format.setForeground(palette.brush(QPalette::HighlightedText));
    return {start, length, format};
}

}  // namespace

// The text laid out for the label's contents: the lines that fit whole, drawn
// from `body`, and in place of the last of them, when the text goes on beyond
// it, `tail`: the beginning of that line's text followed by "…".
struct StatusLabel::Layout {
    QString text;
    QSize size;
    QFont font;

    QTextLayout body;
    int bodyLines = 0;  // the lines of `body` that are drawn
    qreal bodyHeight = 0;
    QTextLayout tail;
    bool elided = false;
    int tailStart = 0;   // where the tail's text begins in the text
    int tailLength = 0;  // how much of the text the tail shows before "…"
    QPointF origin;      // of both layouts, in the label's coordinates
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
}

StatusLabel::~StatusLabel() = default;

void StatusLabel::ensureLayout() {
    const QRect area = contentsRect();
    if (layout && layout->text == text() && layout->size == area.size() && layout->font == font())
        return;
    // A new text starts with nothing selected; the paint under way shows it.
    if (!layout || layout->text != text()) selectionAnchor = selectionCursor = 0;
    layout = std::make_unique<Layout>();
    Layout& l = *layout;
    l.text = text();
    l.size = area.size();
    l.font = font();

    const QString shown = WithLineSeparators(l.text);
    QTextOption centred(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    l.body.setText(shown);
    l.body.setFont(l.font);
    l.body.setTextOption(centred);
    l.body.setCacheEnabled(true);

    // Lines while they fit; the first always shows, however low the label.
    l.body.beginLayout();
    qreal y = 0;
    int lastFitting = -1;
    for (;;) {
        QTextLine line = l.body.createLine();
        if (!line.isValid()) break;
        line.setLeadingIncluded(true);
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, y));
        if (lastFitting >= 0 && y + line.height() > area.height()) {
            l.elided = true;
            break;
        }
        y += line.height();
        lastFitting = line.lineNumber();
    }
    l.body.endLayout();
    l.bodyLines = lastFitting + 1;
    l.bodyHeight = y;

    if (l.elided) {
        // The last line that fits shows its own beginning, then "…".
        const QTextLine last = l.body.lineAt(lastFitting);
        --l.bodyLines;
        l.tailStart = last.textStart();
        QString rest = shown.mid(l.tailStart);
        rest.truncate(rest.indexOf(QChar::LineSeparator) >= 0 ? rest.indexOf(QChar::LineSeparator)
                                                              : rest.size());
        const QString ellipsis = QString::fromUtf16(display::kEllipsis);
        int length =
            textfit::FittingPrefix(rest, l.font, area.width() - textfit::Width(ellipsis, l.font));
        while (length > 0 && rest[length - 1].isSpace()) --length;
        l.tailLength = length;
        l.tail.setText(rest.left(length) + ellipsis);
        l.tail.setFont(l.font);
        QTextOption oneLine(Qt::AlignHCenter);
        oneLine.setWrapMode(QTextOption::NoWrap);
        l.tail.setTextOption(oneLine);
        l.tail.beginLayout();
        QTextLine line = l.tail.createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(area.width());
        line.setPosition(last.position());
        l.tail.endLayout();
    }
    // The lines stand in the middle of the label.
    l.origin = QPointF(area.left(), area.top() + std::max<qreal>(0, (area.height() - y) / 2));

    setToolTip(l.elided ? textfit::PlainToolTip(l.text) : QString());
}

QStringList StatusLabel::VisibleLines() {
    ensureLayout();
    QStringList lines;
    const QString text = layout->text;
    for (int i = 0; i < layout->bodyLines; ++i) {
        const QTextLine line = layout->body.lineAt(i);
        lines << text.mid(line.textStart(), line.textLength());
    }
    if (layout->elided) lines << layout->tail.text();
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
    QList<QTextLayout::FormatRange> selection;
    if (from < to) selection << Highlight(from, to - from, palette());
    if (l.elided) {
        // The body's lines above the tail only.
        const QRectF above(l.origin, QSizeF(contentsRect().width(), l.tail.lineAt(0).y()));
        painter.save();
        painter.setClipRect(above);
        l.body.draw(&painter, l.origin, selection, above);
        painter.restore();
        // The tail shows the text from tailStart; its "…" stands for the rest.
        QList<QTextLayout::FormatRange> tailSelection;
        const int tailFrom = std::max(from, l.tailStart) - l.tailStart;
        int tailTo = std::min(to, l.tailStart + l.tailLength) - l.tailStart;
        if (to == l.text.size() && from <= l.tailStart + l.tailLength) tailTo = l.tailLength + 1;
        if (tailFrom < tailTo) tailSelection << Highlight(tailFrom, tailTo - tailFrom, palette());
        l.tail.draw(&painter, l.origin, tailSelection);
    } else {
        l.body.draw(&painter, l.origin, selection);
    }
}

int StatusLabel::positionAt(QPointF point) {
    ensureLayout();
    const Layout& l = *layout;
    const QPointF at = point - l.origin;
    const int lines = l.bodyLines + (l.elided ? 1 : 0);
    if (lines == 0 || l.text.isEmpty()) return 0;
    int row = 0;
    while (row + 1 < l.bodyLines && at.y() >= l.body.lineAt(row + 1).y()) ++row;
    if (l.elided && at.y() >= l.tail.lineAt(0).y()) {
        const int inTail = l.tail.lineAt(0).xToCursor(at.x());
        return inTail > l.tailLength ? static_cast<int>(l.text.size()) : l.tailStart + inTail;
    }
    if (at.y() < 0) return 0;
    return l.body.lineAt(row).xToCursor(at.x());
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
