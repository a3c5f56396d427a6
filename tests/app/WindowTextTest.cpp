// Texts from the library in the real window, as terminals send them: markup
// shown as written, long failure messages kept within the status band, long
// values kept within their labels, and every one of them still reachable.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <map>

#include "ActivityIndicator.h"
#include "FailedWindow.h"
#include "Main.h"
#include "PlainToolTip.h"
#include "TextMeasure.h"
#include "WindowTestSupport.h"
#include "form/DisplayText.h"
#include "form/ToolTips.h"
#include "form/UiThreadView.h"

// Rectangles printed readably in failures.
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

// The width of a text as the window measures it to fit it.
double Width(const QString& text, const QFont& font) {
    return text_measure::In(font)(text_measure::View(text));
}

// What Qt shows for a tooltip: it guesses rich text the way it does here. A
// table's text comes between the line breaks that stand for the table.
QString ShownAsToolTip(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    const QString shown = document.toPlainText();
    if (!tip.startsWith(QLatin1String("<table"))) return shown;
    EXPECT_TRUE(shown.startsWith(QLatin1Char('\n')) && shown.endsWith(QLatin1Char('\n')));
    return shown.mid(1, shown.size() - 2);
}

// Every named control of the window, by name, in the window's coordinates.
std::map<QString, QRect> NamedGeometries(const QWidget& form) {
    std::map<QString, QRect> geometries;
    for (const QWidget* child : form.findChildren<QWidget*>()) {
        if (child->objectName().isEmpty() || !child->isVisibleTo(&form)) continue;
        geometries[child->objectName()] = QRect(child->mapTo(&form, QPoint(0, 0)), child->size());
    }
    return geometries;
}

// Columns of `image` in [from, to) that hold anything but `background`.
bool InkBetween(const QImage& image, int from, int to, QColor background) {
    for (int x = std::max(from, 0); x < std::min(to, image.width()); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - background.red()) +
                    std::abs(pixel.green() - background.green()) +
                    std::abs(pixel.blue() - background.blue()) >
                24)
                return true;
        }
    return false;
}

// A failed cycle's window, settled: the close button shown, the layout done,
// the window painted. The texts under test replace what the cycle left.
class WindowTexts : public FailedWindow {
protected:
    void SetUp() override {
        FailedWindow::SetUp();
        if (!HasFatalFailure()) Settle();
    }
    // Lets the layout run and the window paint.
    static void Settle() {
        ProcessEventsUntil([] { return false; }, 50);
    }
    void SetStatus(const std::u16string& text) { form->View()->SetStatusText(text); }
    void SetValue(cycle::ValueLabel label, const std::u16string& text) {
        form->View()->SetValueLabel(label, text);
    }
};

// --- Long failure messages: the bands keep their design heights ---

std::u16string Repeat(std::u16string_view piece, std::size_t length) {
    std::u16string text;
    text.reserve(length + piece.size());
    while (text.size() < length) text += piece;
    text.resize(length);
    return text;
}

struct Message {
    const char* name;
    std::u16string text;
};

std::vector<Message> Messages() {
    return {
        {"one line", u"Сервер хариу өгсөнгүй."},
        {"three lines",
         u"Баримт илгээх үед алдаа гарлаа: Татварын ерөнхий газрын сервертэй холбогдох хугацаа "
         u"дууслаа. Интернет холболтоо шалгаад дахин оролдоно уу. Алдаа давтагдвал техникийн "
         u"ажилтанд хандана уу (код 502)."},
        {"1,000 characters", Repeat(u"алдаа гарлаа, ", 1000)},
        {"10 MB without a blank", Repeat(u"W", 10'000'000)},
    };
}

TEST_F(WindowTexts, LongMessagesKeepEveryBandAndControlInPlace) {
    // The bands and controls as the design has them, with the button shown.
    const std::map<QString, QRect> designed = NamedGeometries(*form);
    ASSERT_EQ(designed.at("dxLayoutControl1"), QRect(0, 0, 612, 125));
    ASSERT_EQ(designed.at("Panel2"), QRect(0, 125, 612, 64));
    ASSERT_EQ(designed.at("cxGroupBox1"), QRect(0, 189, 612, 44));
    ASSERT_EQ(designed.at("btnClose"), QRect(612 - 3 - 75, 189 + 7, 75, 30));
    ASSERT_EQ(designed.at("lblStatus"), QRect(0, 189, 612 - 3 - 75 - 3, 44));
    ASSERT_TRUE(designed.count("cxLabel9"));

    const QColor background = form->cxGroupBox1->palette().color(QPalette::Window);
    for (const Message& message : Messages()) {
        for (const bool buttonShown : {true, false}) {
            SCOPED_TRACE(std::string(message.name) + (buttonShown ? ", button shown" : ""));
            form->btnClose->setVisible(buttonShown);
            SetStatus(message.text);
            Settle();

            std::map<QString, QRect> expected = designed;
            if (!buttonShown) {
                expected.erase("btnClose");
                expected["lblStatus"] = QRect(0, 189, 612, 44);
            }
            EXPECT_EQ(form->size(), QSize(612, 233));
            const std::map<QString, QRect> now = NamedGeometries(*form);
            for (const auto& [name, rect] : expected) {
                ASSERT_TRUE(now.count(name)) << name.toStdString() << " is gone";
                EXPECT_EQ(now.at(name), rect) << name.toStdString();
            }
            EXPECT_EQ(now.size(), expected.size());

            // The text keeps off the window's edges and off the button.
            const QImage band = form->cxGroupBox1->grab().toImage();
            EXPECT_FALSE(InkBetween(band, 0, 4, background)) << "at the left edge";
            const int end = buttonShown ? form->btnClose->x() : 612;
            EXPECT_FALSE(InkBetween(band, end - 6, end, background)) << "at the right";
            EXPECT_TRUE(InkBetween(band, 0, end, background)) << "the text is drawn";

            // Whole lines within the label; what does not fit ends with "…"
            // and stays whole in the tooltip.
            StatusLabel* status = form->lblStatus;
            const QStringList lines = status->VisibleLines();
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_LE(lines.size(), 2);
            for (const QString& line : lines)
                EXPECT_LE(Width(line, status->font()), status->width() - 12)
                    << "within the margins";
            const QString sent = FromUtf16(message.text);
            if (lines.join(QString()).remove(QChar(u' ')) == QString(sent).remove(QChar(u' '))) {
                EXPECT_TRUE(status->toolTip().isEmpty());
            } else {
                EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();
                EXPECT_TRUE(sent.startsWith(lines.front()));
                EXPECT_EQ(ShownAsToolTip(status->toolTip()),
                          FromUtf16(display::Bounded(message.text)));
            }
        }
    }
}

// The copy shortcut puts the whole status text on the clipboard, as sent,
// whatever the label shows of it and wherever the window's focus is; a click
// on the text changes nothing of that. The same in every window.
TEST_F(WindowTexts, StatusTextIsCopiedWholeAndExactly) {
    const std::u16string message =
        u"E-104: <b>Посын</b> бүртгэл &amp; идэвхгүй\tбайна.  Дахин  оролдоно уу; "
        u"хүсэлтийн дугаар 7f3a9c2e-51d4-4b8a-9e0f-1c2d3e4f5a6b, сервер tax.example.mn, "
        u"хугацаа 30 секунд, оролдлого 3.";
    SetStatus(message);
    Settle();
    StatusLabel* status = form->lblStatus;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto copy = [&](QWidget* target) {
        clipboard->clear();
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
        return clipboard->text();
    };
    ASSERT_EQ(status->VisibleLines().size(), 2);
    EXPECT_TRUE(status->VisibleLines().back().endsWith(QChar(0x2026))) << "cut on screen";
    EXPECT_EQ(copy(form.get()), FromUtf16(message));

    const QRect area = status->contentsRect();
    QTest::mousePress(status, Qt::LeftButton, {}, area.topLeft());
    QTest::mouseMove(status, area.center());
    QTest::mouseRelease(status, Qt::LeftButton, {}, area.center());
    QTest::mouseDClick(status, Qt::LeftButton, {}, area.center());
    EXPECT_NE(form->focusWidget(), status) << "a label, not a field";
    EXPECT_EQ(copy(status), FromUtf16(message)) << "a drag selects nothing";

    form->btnClose->show();
    form->btnClose->setFocus();
    EXPECT_EQ(copy(form->btnClose), FromUtf16(message)) << "from the focused button too";

    // A message of megabytes: the clipboard gets as much as the label holds.
    const std::u16string huge = Repeat(u"ж", 10'000'000);
    SetStatus(huge);
    Settle();
    EXPECT_EQ(copy(form.get()), FromUtf16(display::Bounded(huge)));
}

// --- Values longer than their labels ---

TEST_F(WindowTexts, LongValuesLoseTheirBeginningOnAWholeCharacter) {
    struct Case {
        cycle::ValueLabel label;
        std::u16string value;
    };
    const Case cases[] = {
        {cycle::ValueLabel::cxLabel8, u"C:\\Users\\Администратор\\AppData\\Roaming\\PosAPI\\db"},
        {cycle::ValueLabel::cxLabel1, Repeat(u"5012345", 60)},
        {cycle::ValueLabel::cxLabel6, u"Мэдээллийн сангийн файл нээгдсэнгүй: /var/lib/posapi/db"},
        {cycle::ValueLabel::cxLabel3, Repeat(u"W", 10'000'000)},
    };
    const QColor background = form->dxLayoutControl1->palette().color(QPalette::Window);
    for (const Case& c : cases) {
        FixedValueLabel* label = form->ValueLabel(c.label);
        SCOPED_TRACE(label->objectName().toStdString());
        const QSize size = label->size();
        SetValue(c.label, c.value);
        Settle();
        EXPECT_EQ(label->size(), size);

        // No glyph cut at the left edge: the label's first column is blank.
        const QImage drawn = label->grab().toImage();
        QImage onBackground(drawn.size(), QImage::Format_RGB32);
        onBackground.fill(background);
        QPainter(&onBackground).drawImage(0, 0, drawn);
        EXPECT_FALSE(InkBetween(onBackground, 0, 1, background));

        const QString shown = label->ShownText();
        const QString sent = FromUtf16(display::Bounded(c.value));
        ASSERT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(sent.endsWith(shown.mid(1)));
        EXPECT_GT(shown.size(), 3);
        EXPECT_LE(Width(shown, label->font()), label->contentsRect().width());
        EXPECT_EQ(ShownAsToolTip(label->toolTip()), sent);
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }

    // A value that fits is shown whole, with no tooltip.
    SetValue(cycle::ValueLabel::cxLabel8, u"/var/lib/posapi");
    Settle();
    EXPECT_EQ(form->cxLabel8->ShownText(), "/var/lib/posapi");
    EXPECT_TRUE(form->cxLabel8->toolTip().isEmpty());
}

// A value label is one line: each line break of a value shows as one blank;
// its tooltip and screen readers keep the text as sent.
TEST_F(WindowTexts, ValueWithLineBreaksShowsThemAsBlanks) {
    const std::u16string sent = u"Хэвийн\r\nбус\nбайна";
    SetValue(cycle::ValueLabel::cxLabel6, sent);
    Settle();
    EXPECT_EQ(form->cxLabel6->ShownText(), QString::fromUtf16(u"Хэвийн бус байна"));
    EXPECT_EQ(form->cxLabel6->text(), FromUtf16(sent));
    EXPECT_EQ(form->cxLabel6->toolTip(), PlainToolTip(sent));
}

// --- Markup: shown as written, never read as HTML ---

// Watches a file for being opened.
class OpenWatch {
public:
    explicit OpenWatch(const QString& path)
        : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch(inotify_add_watch(fd, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS)) {}
    ~OpenWatch() { close(fd); }
    bool Watching() const { return fd >= 0 && watch >= 0; }
    bool Opened() const {
        alignas(inotify_event) char events[4096];
        return read(fd, events, sizeof events) > 0;
    }

private:
    int fd;
    int watch;
};

TEST_F(WindowTexts, MarkupIsShownAsWrittenAndReadsNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath("picture.png");
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    const OpenWatch watch(picture);
    ASSERT_TRUE(watch.Watching());

    const std::u16string image = u"<img src=\"" + picture.toStdU16String() + u"\">";
    const std::u16string table = u"<table><tr><td>" + image + u"</td></tr></table> & &amp; <b>";
    const std::u16string longMarkup = Repeat(u"<b>" + image + u"</b>", 300);
    SetStatus(image);
    for (int n = 1; n <= 9; ++n)
        SetValue(static_cast<cycle::ValueLabel>(n), n % 2 ? table : longMarkup);
    Settle();
    form->grab();

    EXPECT_EQ(form->lblStatus->text(), FromUtf16(image));
    for (int n = 1; n <= 9; ++n) {
        QLabel* value = form->ValueLabel(static_cast<cycle::ValueLabel>(n));
        SCOPED_TRACE(value->objectName().toStdString());
        const std::u16string& sent = n % 2 ? table : longMarkup;
        EXPECT_EQ(value->text(), FromUtf16(sent));
        EXPECT_EQ(value->textFormat(), Qt::PlainText);
        // A value that does not fit offers the whole of it as its tooltip.
        if (!value->toolTip().isEmpty()) {
            EXPECT_EQ(ShownAsToolTip(value->toolTip()), FromUtf16(display::Bounded(sent)));
            QToolTip::showText(value->mapToGlobal(QPoint(2, 2)), value->toolTip(), value);
            Settle();
            QToolTip::hideText();
        }
    }
    EXPECT_EQ(form->lblStatus->textFormat(), Qt::PlainText);
    EXPECT_FALSE(watch.Opened()) << "a text was read as HTML and its picture loaded";
}

// A tooltip is as wide as its text, up to the window's width, where it wraps,
// and stays up as long as every system lets it (form/ToolTips.h).
TEST_F(WindowTexts, ToolTipsAreNoWiderThanTheWindow) {
    SetValue(cycle::ValueLabel::cxLabel8, u"/home/kassa/.local/share/posapi/branch-01/pos.db");
    SetStatus(Repeat(u"Мэдээллийн сангийн файл нээгдсэнгүй. ", 1500));
    Settle();
    form->grab();  // the labels fit their texts as they draw them
    struct Case {
        const char* name;
        QWidget* label;
        bool oneLine;
    };
    for (const Case& c : {Case{"a cut path", form->cxLabel8, true},
                          Case{"a long message", form->lblStatus, false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.label->toolTip().isEmpty()) << "cut on screen";
        EXPECT_EQ(c.label->toolTipDuration(), tooltip::kShownMs);
        QToolTip::showText(c.label->mapToGlobal(QPoint(2, 2)), c.label->toolTip(), c.label);
        Settle();
        QWidget* tip = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("QTipLabel") && widget->isVisible()) tip = widget;
        ASSERT_NE(tip, nullptr);
        // The tip's own frame and margins beside the text, and its rich
        // text's margin of 4 pixels on each side.
        const int frame = tip->width() - tip->contentsRect().width() + 2 * 4;
        EXPECT_LE(tip->width(), tooltip::kMaxWidth + frame);
        if (c.oneLine)
            EXPECT_LT(tip->height(), 2 * QFontMetrics(QToolTip::font()).lineSpacing())
                << "one line where it fits";
        else
            EXPECT_GE(tip->width(), tooltip::kMaxWidth) << "wrapped at the greatest width";
        QToolTip::hideText();
        Settle();
    }
}

// A refused upload whose texts are made to look like the success text in
// black: drawn as written, all of it in the failure's red.
TEST_F(WindowTexts, RefusalDisguisedAsSuccessStaysARedRefusal) {
    form.reset();
    WaitForJobs();
    QTemporaryDir dir;
    const QString scenario = dir.filePath("disguise.json");
    QFile file(scenario);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QString::fromUtf16(
            uR"({"sendData": {"reply": {"success": false,)"
            uR"( "errorCode": "<span style=\"color:transparent\">104",)"
            uR"( "message": "x</span><span style=\"color:#000000\">Гүйлгээг амжилттай илгээж дууслаа.</span>"}}})")
            .toUtf8());
    file.close();
    qputenv("POSAPI_STANDIN", QFile::encodeName(scenario));
    form = std::make_unique<TForm1>();
    form->show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return form->btnClose->isVisible(); }));
    Settle();

    EXPECT_EQ(form->lblStatus->text(),
              QString::fromUtf16(u"<span style=\"color:transparent\">104-x</span><span "
                                 u"style=\"color:#000000\">Гүйлгээг амжилттай илгээж "
                                 u"дууслаа.</span>"));
    // No dark grey: every stroke of the text is red.
    const QImage text = form->cxGroupBox1->grab(form->lblStatus->geometry()).toImage();
    int red = 0;
    int dark = 0;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x) {
            const QColor pixel = text.pixelColor(x, y);
            if (pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80) ++red;
            if (pixel.red() < 110 && pixel.green() < 110 && pixel.blue() < 110) ++dark;
        }
    EXPECT_GT(red, 50);
    EXPECT_EQ(dark, 0) << "part of the text is drawn in another colour than red";
}

}  // namespace
