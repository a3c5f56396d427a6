#pragma once

#include <QFont>
#include <QLabel>
#include <QStringList>
#include <memory>

// The status text: plain, laid out as every window lays it out (status_text:
// wrapped, centred, as many lines as the label's height holds), in the size
// its band gives it whatever the text. What does not fit ends with "…" on the
// last line that does; the whole text is the tooltip then.
// The text can be selected with the mouse (a double click selects it all) and
// copied with Ctrl+C, the whole of it when nothing is selected, so that a
// message can be passed on exactly.
class StatusLabel final : public QLabel {
public:
    StatusLabel(const QString& text, QWidget* parent);
    ~StatusLabel() override;

    // The band decides the label's size; the text has no say in it.
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return -1; }

    // The lines as they are drawn, top to bottom.
    QStringList VisibleLines();
    QString SelectedText() const;
    void SelectAll();
    // Puts the selection, or the whole text when nothing is selected, on the clipboard.
    void Copy() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Layout;

    // Lays the text out again if the text, the size or the font changed.
    void ensureLayout();
    // The line drawn nearest to `y`.
    int rowAt(qreal y) const;
    // The position in the text nearest to `point`.
    int positionAt(QPointF point);
    void select(int anchor, int cursor);

    std::unique_ptr<Layout> layout;
    int selectionAnchor = 0;
    int selectionCursor = 0;
    bool selecting = false;
};
