#pragma once

#include <QFont>
#include <QLabel>
#include <QStringList>
#include <memory>

// The status text: plain, laid out as every window lays it out (status_text:
// wrapped, centred, as many lines as the label's height holds), in the size
// its band gives it whatever the text. What does not fit ends with "…" on the
// last line that does; the whole text is the tooltip then. The window's copy
// shortcut puts the whole text on the clipboard (design::ActionOfKey), so
// that a message can be passed on exactly.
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
    // Puts the whole text on the clipboard.
    void Copy() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Layout;

    // Lays the text out again if the text, the size or the font changed.
    void ensureLayout();

    std::unique_ptr<Layout> layout;
};
