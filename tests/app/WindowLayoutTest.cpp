// TForm1 as it comes up: frame, bands, captions, fonts, pictures, initial state.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "ActivityIndicator.h"
#include "Main.h"
#include "SendCycle.h"
#include "WindowTestSupport.h"
#include "form/FormDesign.h"

namespace {

// Expected status text of a freshly shown form, including its trailing space; the status test also
// puts it back after briefly swapping in a one-line text.
const QString kWaitingText =
    QString::fromUtf16(u"Татварын ерөнхий газарт гүйлгээг илгээж байна. Түр хүлээнэ үү ... ");

// The faces that draw a designed face: itself where the system has it, else
// faces of like metrics, Liberation Sans and, for the Mongolian letters it
// lacks, DejaVu Sans (both come with the build's packages).
QStringList FacesDrawing(const char* designed) {
    // When the designed face is installed, the expected family list is that face alone; otherwise
    // it is the fixed two-face list, so family checks pass on machines with or without it.
    const QString face = QString::fromLatin1(designed);
    if (QFontDatabase::hasFamily(face)) return {face};
    return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
}

// Shown, but with no events processed: the cycle has not started yet.
class WindowLayout : public ::testing::Test {
protected:
    // The environment setting is made before the form is constructed so the form sees it; show()
    // runs no events, so every label still holds its initial text.
    void SetUp() override {
        qputenv("POSAPI_STANDIN", "upload-refused");  // should a cycle run, it keeps the window
        form = std::make_unique<TForm1>();
        form->show();
    }
    void TearDown() override {
        // The form is destroyed before WaitForJobs, so the wait covers whatever the form's
        // destruction leaves running.
        form.reset();
        WaitForJobs();
    }
    std::unique_ptr<TForm1> form;
};

TEST_F(WindowLayout, FrameIsAFixedMainWindowWithoutCaptionButtons) {
    EXPECT_EQ(form->windowTitle(), "Tolvex Send Data");
    EXPECT_EQ(form->objectName(), "Form1");
    const Qt::WindowFlags flags = form->windowFlags();
    // Not a tool window, which window managers leave off the taskbar and stack below.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint) << "never hidden behind another program";
    EXPECT_TRUE(form->testAttribute(Qt::WA_ShowWithoutActivating)) << "takes no keyboard";
    EXPECT_FALSE(form->windowIcon().isNull());
    // Each of the four caption-button hints must be absent; streaming the flag prints its numeric
    // value on failure.
    for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                  Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(flags & button) << button;
    // Current, least and most size are equal, so the window cannot be resized.
    EXPECT_EQ(form->size(), QSize(612, 233));
    EXPECT_EQ(form->minimumSize(), QSize(612, 233));
    EXPECT_EQ(form->maximumSize(), QSize(612, 233));
    EXPECT_TRUE(form->testAttribute(Qt::WA_QuitOnClose)) << "it is the program's main window";
    EXPECT_EQ(form->font().families(), FacesDrawing("Tahoma"));
    EXPECT_EQ(form->font().pixelSize(), 11);
}

TEST_F(WindowLayout, ThreeBandsOfDesignHeightsFillTheWindow) {
    // The bands stack at y 0, 125 and 189; their heights 125 + 64 + 44 add up to 233, the window's
    // height, leaving no gap.
    EXPECT_EQ(form->dxLayoutControl1->geometry(), QRect(0, 0, 612, 125));
    EXPECT_EQ(form->Panel2->geometry(), QRect(0, 125, 612, 64));
    EXPECT_EQ(form->cxGroupBox1->geometry(), QRect(0, 189, 612, 44));
    EXPECT_EQ(form->lblStatus->geometry(), QRect(0, 0, 612, 44)) << "fills the status band";
}

// One expected caption/value pair: the value label's object name, the caption text, its parent
// group's object name, its row in that group and the value's expected width.
struct ValueItem {
    const char* name;
    const char16_t* caption;
    const char* group;
    int row;
    int width;
};

// Order matters: entry i is compared with Layout().captions[i] and values[i], and entries of a
// group must appear in that group's child order.
const ValueItem kItems[] = {
    {"cxLabel1", u"Байгууллагын Регистер №:", "dxLayoutGroup1", 0, 142},
    {"cxLabel2", u"Салбарын №:", "dxLayoutGroup1", 1, 142},
    {"cxLabel3", u"posId:", "dxLayoutGroup1", 2, 142},
    {"cxLabel4", u"Илгээгдээгүй баримтын тоо:", "dxLayoutGroup1", 3, 142},
    {"cxLabel9", u"Үлдсэн сугалааны тоо:", "dxLayoutGroup1", 4, 142},
    {"cxLabel5", u"PosApi сангийн ажиллагаа:", "dxLayoutGroup2", 0, 141},
    {"cxLabel6", u"Мэдээллийн сан:", "dxLayoutGroup2", 1, 141},
    {"cxLabel7", u"Интернэт орчин:", "dxLayoutGroup2", 2, 141},
    {"cxLabel8", u"Database - ийн зам:", "dxLayoutGroup2", 3, 141},
};

// In the window's coordinates.
QRect InWindow(const QWidget* widget, const QWidget* window) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// layout::Rect is given as left, top, width and height, which is QRect's constructor order.
QRect ToQRect(const layout::Rect& rect) {
    return QRect(rect.left, rect.top, rect.width, rect.height);
}

TEST_F(WindowLayout, EachValueLabelSitsInItsGroupBesideItsCaption) {
    // Items seen so far per group, slot 0 for dxLayoutGroup1 and slot 1 for dxLayoutGroup2;
    // item.row itself is not read.
    int rows[2] = {0, 0};
    for (std::size_t i = 0; i < std::size(kItems); ++i) {
        const ValueItem& item = kItems[i];
        SCOPED_TRACE(item.name);
        auto* value = form->findChild<QLabel*>(item.name);
        ASSERT_TRUE(value);
        ASSERT_EQ(value->parentWidget()->objectName(), item.group);
        // Each caption right before its value, in the order of the group's items.
        const QObjectList& children = value->parentWidget()->children();
        const qsizetype at = children.indexOf(value);
        // At least 1, so children[at - 1] exists.
        ASSERT_GE(at, 1);
        auto* caption = qobject_cast<QLabel*>(children[at - 1]);
        ASSERT_TRUE(caption);
        // Children alternate caption, value, so the value of the n-th item in its group sits at
        // index 2n + 1. Example: cxLabel3 is the third item of group 1, so the count is 2 and it
        // is expected at index 5, with its caption at 4.
        EXPECT_EQ(at, 2 * rows[item.group == std::string_view("dxLayoutGroup1") ? 0 : 1]++ + 1)
            << "items in order";
        EXPECT_EQ(caption->text(), QString::fromUtf16(item.caption));
        EXPECT_EQ(caption->buddy(), value) << "the caption labels its value";
        // Same vertical centre, and the caption ends strictly left of the value's first column.
        EXPECT_EQ(caption->geometry().center().y(), value->geometry().center().y());
        EXPECT_LT(caption->geometry().right(), value->geometry().left());
        // Where the shared layout puts them, the caption as wide as it needs.
        EXPECT_EQ(InWindow(caption, form.get()), ToQRect(form->Layout().captions[i]));
        EXPECT_EQ(InWindow(value, form.get()), ToQRect(form->Layout().values[i]));
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << "the caption shows whole";

        // Fixed 14-pixel height; width 142 in the left group, 141 in the right.
        EXPECT_EQ(value->size(), QSize(item.width, 14));
        EXPECT_EQ(value->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(value->font().families(), FacesDrawing("Tahoma"));
        EXPECT_EQ(value->font().pixelSize(), 12);
        // Only the register-number value is bold and underlined.
        const bool registerNumber = QLatin1String(item.name) == "cxLabel1";
        EXPECT_EQ(value->font().bold(), registerNumber);
        EXPECT_EQ(value->font().underline(), registerNumber);
        EXPECT_FALSE(value->autoFillBackground()) << "transparent";
        EXPECT_TRUE(value->text().isEmpty()) << "empty until the cycle fills it";
    }
}

TEST_F(WindowLayout, GroupsSitLeftAndRightOfTheSeparator) {
    const QRect left = form->dxLayoutGroup1->geometry();
    const QRect separator = form->dxLayoutSeparatorItem1->geometry();
    const QRect right = form->dxLayoutGroup2->geometry();
    EXPECT_LT(left.right(), separator.left());
    EXPECT_LT(separator.right(), right.left());
    EXPECT_EQ(form->dxLayoutSeparatorItem1->frameShape(), QFrame::VLine);
    // Right items stretch across their group: the values keep to its right edge.
    EXPECT_EQ(form->cxLabel5->geometry().right(), right.width() - 1);
    EXPECT_EQ(form->cxLabel8->geometry().right(), right.width() - 1);
    // Left values stand in one column.
    for (QLabel* value : {form->cxLabel2, form->cxLabel3, form->cxLabel4, form->cxLabel9})
        EXPECT_EQ(value->x(), form->cxLabel1->x());
    EXPECT_TRUE(form->dxLayoutControl1Group_Root->isVisible());
}

TEST_F(WindowLayout, PictureBandHoldsLogoIndicatorAndEmblem) {
    // contentsRect excludes the panel's frame; logo and emblem are aligned to it, not to the
    // panel's outer edge.
    const QRect inner = form->Panel2->contentsRect();
    const QRect logo = form->Image2->geometry();
    const QRect indicator = form->ActivityIndicator1->geometry();
    const QRect emblem = form->Image4->geometry();

    EXPECT_EQ(logo.size(), QSize(56, 56));
    EXPECT_EQ(logo.left(), inner.left());
    EXPECT_FALSE(form->Image2->pixmap().isNull());
    // Height in device-independent pixels, so on a scaled screen the pixmap may hold more physical
    // pixels.
    EXPECT_EQ(form->Image2->pixmap().deviceIndependentSize().height(), 56) << "fits its height";

    EXPECT_EQ(emblem.width(), 61);
    EXPECT_EQ(emblem.right(), inner.right());
    EXPECT_TRUE(form->Image4->isVisible());
    const QSizeF emblemPicture = form->Image4->pixmap().deviceIndependentSize();
    EXPECT_EQ(emblemPicture.width(), emblemPicture.height()) << "its 512 x 512 view box";
    EXPECT_LE(emblemPicture.width(), 61);

    // QRect::right() is left + width - 1, so the + 1 reaches the first free column. Example: a
    // logo spanning x 2..57 puts the indicator's left edge at 78, 20 pixels clear.
    EXPECT_EQ(indicator.left(), logo.right() + 1 + 20);
    EXPECT_EQ(indicator.right(), emblem.left() - 1 - 20);
    // The indicator is inset 3 pixels from the panel's inner top and bottom.
    EXPECT_EQ(indicator.top(), inner.top() + 3);
    EXPECT_EQ(indicator.bottom(), inner.bottom() - 3);
}

TEST_F(WindowLayout, StatusAndCloseButtonAsDesigned) {
    QLabel* status = form->lblStatus;
    EXPECT_EQ(status->text(), kWaitingText);
    EXPECT_EQ(status->font().families(), FacesDrawing("Segoe UI"));
    EXPECT_EQ(status->font().pixelSize(), 16);
    EXPECT_FALSE(status->font().bold());
    {
        // Its text centred both ways: as much room beside the ink as below it
        // as above it (a pixel's give for the glyphs' own side bearings).
        status->setText(QString::fromUtf16(u"Нэг мөр."));
        // Grabbed with a short one-line text, then the waiting text is restored so the later
        // checks see the form's initial state.
        const QImage drawn = status->grab().toImage();
        status->setText(kWaitingText);
        // The top-left pixel is taken as the background colour; any other colour counts as ink.
        const QRgb background = drawn.pixel(0, 0);
        // The bounds start inverted, so if no ink pixel is found right stays below left and the
        // assertion after the loop fails.
        int left = drawn.width(), right = -1, top = drawn.height(), bottom = -1;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, left) << "the text is drawn";
        // width - 1 - right is the number of empty columns right of the ink, compared with the
        // empty columns on the left; vertical centring gets the looser tolerance of 4.
        EXPECT_NEAR(left, drawn.width() - 1 - right, 2);
        EXPECT_NEAR(top, drawn.height() - 1 - bottom, 4);
    }
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(0x1f, 0x23, 0x29))
        << "the look's own dark text";

    QPushButton* button = form->btnClose;
    EXPECT_EQ(button->text(), QString::fromUtf16(u"Хаах"));
    EXPECT_FALSE(button->isVisible()) << "hidden at start";
    EXPECT_FALSE(form->ActivityIndicator1->IsActive()) << "inactive at start";

    // The button is hidden at start, so it is shown to measure its placement.
    button->show();
    EXPECT_EQ(button->size(), QSize(75, 30));
    // The right edge lands at column 608. With width 75 its x is 608 - 75 + 1 = 534, so the status
    // label must end at 530, 3 clear pixels before it.
    EXPECT_EQ(button->geometry().right(), 612 - 1 - 3) << "3-pixel margin to the right edge";
    EXPECT_GE(button->y(), 3);
    // Within the 44-pixel status band, leaving at least 3 pixels below the button.
    EXPECT_LE(button->geometry().bottom(), 44 - 1 - 3);
    EXPECT_EQ(status->geometry().right(), button->x() - 3 - 1) << "the label leaves it room";
}

// Every letter of the window's own texts has a face among the font's faces, so
// none is left to whatever face the font matcher would pick for it.
TEST_F(WindowLayout, EveryLetterOfTheWindowsTextsHasAFaceOfItsFont) {
    // Texts the window can show at any point, plus the ellipsis character.
    QStringList texts = {QString::fromUtf16(design::kWaitingText),
                         QString::fromUtf16(design::kCloseCaption),
                         QString::fromUtf16(cycle::kNormalText),
                         QString::fromUtf16(cycle::kNotNormalText),
                         QString::fromUtf16(cycle::kNoInternetText),
                         QString::fromUtf16(cycle::kSentText),
                         QStringLiteral("…")};
    for (const design::Item& item : design::kItems) texts.append(QString::fromUtf16(item.caption));
    // Form, value label and status label carry the three distinct fonts checked here.
    for (const QWidget* widget :
         {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(form->cxLabel1),
          static_cast<QWidget*>(form->lblStatus)}) {
        std::vector<QRawFont> faces;  // each face alone, without the matcher's fallbacks
        for (const QString& face : widget->font().families()) {
            QFont font = widget->font();
            font.setFamilies({face});
            // The Cyrillic writing system is passed so each raw font is the face resolved for that
            // script.
            faces.push_back(QRawFont::fromFont(font, QFontDatabase::Cyrillic));
        }
        // Each character needs support from at least one listed face; a failure names the widget
        // and the code point in hex.
        for (const QString& text : texts)
            for (const QChar letter : text)
                EXPECT_TRUE(std::any_of(
                    faces.begin(), faces.end(),
                    [&](const QRawFont& face) { return face.supportsCharacter(letter); }))
                    << qPrintable(widget->objectName()) << ": U+" << std::hex
                    << int(letter.unicode());
    }
}

TEST_F(WindowLayout, LongTextsChangeNoSizes) {
    // 400 copies of a wide glyph, far wider than any label.
    const QString longText = QString(400, QLatin1Char('W'));
    // Each label under the layout control whose name starts with cxLabel must keep its size.
    for (QLabel* value :
         form->dxLayoutControl1->findChildren<QLabel*>(QRegularExpression("^cxLabel"))) {
        const QSize before = value->size();
        value->setText(longText);
        EXPECT_EQ(value->size(), before) << value->objectName().toStdString();
    }
    // Forty phrases joined by spaces, long enough to wrap over several lines; the band, the label
    // and the window must keep their heights.
    form->lblStatus->setText(QStringList(40, QStringLiteral("алдаа гарлаа")).join(' '));
    EXPECT_EQ(form->cxGroupBox1->height(), 44);
    EXPECT_EQ(form->lblStatus->height(), 44);
    EXPECT_EQ(form->size(), QSize(612, 233));
}

TEST_F(WindowLayout, SkinGivesBandsAndButtonTheirLook) {
    // A selector for Panel2 in the form's style sheet shows the skin's sheet was applied.
    EXPECT_TRUE(form->styleSheet().contains("#Panel2")) << "TheBezier's style sheet loaded";
    // The panel frame and the light band background come from the look.
    const QImage panel = form->Panel2->grab().toImage();
    // A left-edge pixel halfway down the 64-pixel panel differs from an inner pixel near the top
    // only when a frame is drawn.
    EXPECT_NE(panel.pixelColor(0, 32), panel.pixelColor(30, 2)) << "the panel has its frame";
}

// The rule under the information band is drawn where the shared layout has it,
// in the palette's colour, and nowhere else along the band's edge.
TEST_F(WindowLayout, RuleUnderTheInformationBandStandsWhereTheLayoutHasIt) {
    // The grab is in the band's coordinates, the same ones the layout's rule rectangle uses.
    const QImage band = form->dxLayoutControl1->grab().toImage();
    const layout::Rect rule = form->Layout().informationRule;
    const QColor ruleColour(form->Palette().rule.red, form->Palette().rule.green,
                            form->Palette().rule.blue);
    const QColor bandColour(form->Palette().informationBand.red,
                            form->Palette().informationBand.green,
                            form->Palette().informationBand.blue);
    // Left end, middle and right end of the rule: the rule's top row has the rule colour and the
    // row just above it has the band colour.
    for (int x : {0, rule.width / 2, rule.width - 1}) {
        EXPECT_EQ(band.pixelColor(x, rule.top), ruleColour) << x;
        EXPECT_EQ(band.pixelColor(x, rule.top - 1), bandColour) << x;
    }
    // The rule reaches the band's lower edge.
    EXPECT_EQ(rule.Bottom(), band.height()) << "the band's last row";
}

TEST(ActivityIndicator, DotsMoveOnlyWhileActive) {
    // A standalone indicator, with no form around it.
    ActivityIndicator indicator;
    indicator.resize(300, 40);
    EXPECT_TRUE(indicator.DotCentres().isEmpty());
    indicator.Start();
    // The condition never holds, so events run for the whole limit and the animation advances.
    ProcessEventsUntil([] { return false; }, 300);
    const QList<QPointF> first = indicator.DotCentres();
    ASSERT_FALSE(first.isEmpty());
    // A 40-pixel-high widget puts the dot row's centre at 20.
    for (const QPointF& dot : first) EXPECT_DOUBLE_EQ(dot.y(), 20.0) << "in one row";
    ProcessEventsUntil([] { return false; }, 200);
    const QList<QPointF> second = indicator.DotCentres();
    ASSERT_FALSE(second.isEmpty());
    // After more events the leading dot has moved horizontally.
    EXPECT_NE(first.front().x(), second.front().x()) << "they move across";
    indicator.Stop();
    EXPECT_FALSE(indicator.IsActive());
    // Stop clears the dots as well as the active flag.
    EXPECT_TRUE(indicator.DotCentres().isEmpty());
    EXPECT_FALSE(indicator.autoFillBackground()) << "transparent";
}

}  // namespace
