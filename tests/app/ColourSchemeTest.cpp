// The window under a desktop's dark colour scheme, on a private X display:
// GNOME's dark style through Qt's GTK platform theme (the test run with
// QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark), and a dark palette set
// directly. Every text drawn on the look's light backgrounds must stay
// readable, measured on a screenshot of a failed window as WCAG measures
// contrast; tooltips keep the desktop's own colours.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Main.h"
#include "WindowTestSupport.h"
#include "X11Session.h"
#include "XSettingsProperty.h"
#include "form/ColourContrast.h"
#include "form/FormDesign.h"

namespace {

// Set by main: false when no X server could be started.
bool displayAvailable = false;

double Contrast(QRgb a, QRgb b) {
    const auto colour = [](QRgb rgb) {
        return design::Colour{static_cast<std::uint8_t>(qRed(rgb)),
                              static_cast<std::uint8_t>(qGreen(rgb)),
                              static_cast<std::uint8_t>(qBlue(rgb))};
    };
    return contrast::Ratio(colour(a), colour(b));
}

// What a text in `area` of `shot` reads as: the colour most of the area has
// is the background, and the pixel furthest from it is the text's own colour
// (its strokes' cores, not their smoothed edges). 1 where nothing is drawn.
double TextContrast(const QImage& shot, const QRect& area, QRgb* background = nullptr) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[shot.pixel(x, y) | 0xff000000];
    QRgb common = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), common = it.key();
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(it.key(), common));
    if (background) *background = common;
    return best;
}

constexpr double kReadable = contrast::kReadable;

// A desktop's settings daemon for the test's while: it owns the XSETTINGS
// selection and publishes the theme's name, as GNOME's high-contrast switch
// does.
class PublishedTheme {
public:
    explicit PublishedTheme(const std::string& theme)
        : connection(xcb_connect(qgetenv("DISPLAY").constData(), nullptr)) {
        if (xcb_connection_has_error(connection)) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const std::string settings =
            XSettingsProperty(false).String("Net/ThemeName", theme).Bytes();
        const xcb_atom_t property = Atom("_XSETTINGS_SETTINGS");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, property, 8,
                            static_cast<std::uint32_t>(settings.size()), settings.data());
        xcb_set_selection_owner(connection, window, Atom("_XSETTINGS_S0"), XCB_CURRENT_TIME);
        Sync();
    }
    ~PublishedTheme() { xcb_disconnect(connection); }  // its window and selection go with it
    PublishedTheme(const PublishedTheme&) = delete;
    PublishedTheme& operator=(const PublishedTheme&) = delete;

private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }
    void Sync() {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    xcb_connection_t* connection;
    xcb_window_t window = XCB_WINDOW_NONE;
};

class ColourScheme : public ::testing::Test {
protected:
    void SetUp() override {
        if (!displayAvailable) GTEST_SKIP() << "no X server (Xvfb) could be started";
    }
    void TearDown() override {
        QToolTip::hideText();
        form.reset();
        WaitForJobs();
        qunsetenv("POSAPI_STANDIN");
    }

    // A failed cycle's window, on screen and painted.
    void ShowFailedWindow(const char* scenario) {
        qputenv("POSAPI_STANDIN", scenario);
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(ProcessEventsUntil([&] { return form->btnClose->isVisible(); }));
        ProcessEventsUntil([] { return false; }, 300);
    }
    // The window's pixels as the X server holds them.
    QImage Screenshot(const char* name) {
        const QImage shot = form->screen()
                                ->grabWindow(form->winId())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        shot.save(QStringLiteral("colour-scheme-%1.png").arg(QLatin1String(name)));
        return shot;
    }
    QRect InWindow(const QWidget* widget, QRect area) const {
        return area.translated(widget->mapTo(form.get(), QPoint(0, 0)));
    }

    // Every caption, value, the status and the button's caption keeps its contrast.
    void ExpectEveryTextReadable(const char* name) {
        const QImage shot = Screenshot(name);
        ASSERT_EQ(shot.size(), form->size());
        std::vector<std::pair<const QWidget*, QRect>> texts;
        for (const design::Item& item : design::kItems) {
            const auto* caption = form->findChild<QLabel*>(QString::fromLatin1(item.captionName));
            ASSERT_NE(caption, nullptr) << item.captionName;
            texts.emplace_back(caption, caption->rect());
            const QLabel* value = form->ValueLabel(item.value);
            if (!value->text().isEmpty()) texts.emplace_back(value, value->rect());
        }
        texts.emplace_back(form->lblStatus, form->lblStatus->contentsRect());
        // The caption inside the button's rounded frame.
        texts.emplace_back(form->btnClose, form->btnClose->rect().adjusted(4, 4, -4, -4));
        for (const auto& [widget, area] : texts) {
            QRgb background;
            const double contrast = TextContrast(shot, InWindow(widget, area), &background);
            EXPECT_GE(contrast, kReadable) << widget->objectName().toStdString() << " on "
                                           << QColor(background).name().toStdString();
        }
    }

    std::unique_ptr<TForm1> form;
};

TEST_F(ColourScheme, UnderGnomeDarkStyle) {
    if (qgetenv("QT_QPA_PLATFORMTHEME") != "gtk3")
        GTEST_SKIP() << "run with QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark";
    const QColor window = QApplication::palette().color(QPalette::Window);
    if (window.lightness() > 128)
        GTEST_SKIP() << "Qt's GTK platform theme gave no dark palette (window "
                     << window.name().toStdString() << "): qt6-gtk-platformtheme and "
                     << "gnome-themes-extra missing?";
    ShowFailedWindow("upload-fails");
    ExpectEveryTextReadable("gtk-dark");
}

// Under a desktop's high-contrast theme the window yields to it, as the
// Windows window does: its black and white, the red only where it is readable.
TEST_F(ColourScheme, UnderAHighContrastTheme) {
    struct Case {
        const char* theme;
        QColor window;
        bool red;
    };
    for (const Case& c :
         {Case{"HighContrast", Qt::white, false}, Case{"HighContrastInverse", Qt::black, true}}) {
        SCOPED_TRACE(c.theme);
        const PublishedTheme published(c.theme);
        ShowFailedWindow("upload-refused");
        EXPECT_NE(form->Palette(), colours::Of(false, {})) << "the theme's colours, not the skin's";
        const QImage shot = Screenshot(c.theme);
        EXPECT_EQ(QColor(shot.pixel(form->cxGroupBox1->geometry().topLeft())), c.window);
        EXPECT_EQ(QColor(shot.pixel(3, 3)), c.window) << "the information band";
        ExpectEveryTextReadable(c.theme);
        EXPECT_EQ(form->lblStatus->palette().color(QPalette::WindowText) == QColor(255, 0, 0),
                  c.red);
        form.reset();
        WaitForJobs();
    }
}

TEST_F(ColourScheme, UnderADarkPalette) {
    QPalette dark;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        dark.setColor(role, QColor(0x24, 0x24, 0x24));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::HighlightedText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::ToolTipBase, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::ToolTipText, QColor(0xf0, 0xf0, 0xf0));
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark);
    QToolTip::setPalette(dark);
    ShowFailedWindow("upload-fails");
    ExpectEveryTextReadable("dark-palette");

    // A tooltip: the desktop's colours, and readable in them.
    form->ValueLabel(cycle::ValueLabel::cxLabel8)
        ->setText(QStringLiteral("/home/kassa/.local/share/posapi/databases/branch-01/pos.db"));
    ProcessEventsUntil([] { return false; }, 50);
    QLabel* value = form->ValueLabel(cycle::ValueLabel::cxLabel8);
    ASSERT_FALSE(value->toolTip().isEmpty()) << "the path is cut";
    QToolTip::showText(value->mapToGlobal(QPoint(2, 2)), value->toolTip(), value);
    QWidget* tip = nullptr;
    ASSERT_TRUE(ProcessEventsUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible()) tip = top;
        return tip != nullptr;
    }));
    ProcessEventsUntil([] { return false; }, 200);
    // The screen where the tooltip stands, as the user sees it.
    const QImage tipShot = tip->screen()
                               ->grabWindow(0, tip->x(), tip->y(), tip->width(), tip->height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    tipShot.save(QStringLiteral("colour-scheme-dark-palette-tooltip.png"));
    QRgb tipBackground;
    EXPECT_GE(TextContrast(tipShot, tip->rect().adjusted(2, 2, -2, -2), &tipBackground), kReadable);
    EXPECT_EQ(QColor(tipBackground), QColor(0x10, 0x10, 0x10)) << "the tooltip's own palette";

    QApplication::setPalette(before);
}

}  // namespace

// The application needs its display before it is made: a private Xvfb.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const X11Session x11(false);
    displayAvailable = x11.Available();
    if (displayAvailable) {
        qputenv("DISPLAY", QByteArray::fromStdString(x11.Display()));
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
