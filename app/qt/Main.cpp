#include "Main.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "Accessibility.h"
#include "ActiveWindow.h"
#include "ActivityIndicator.h"
#include "DesignFonts.h"
#include "DesktopScheme.h"
#include "FixedValueLabel.h"
#include "FrameExtents.h"
#include "FrameHints.h"
#include "InformationBand.h"
#include "NativePlacement.h"
#include "Pictures.h"
#include "StatusLabel.h"
#include "StyleSheet.h"
#include "WindowKeyEvents.h"
#include "form/AccessibleControls.h"
#include "form/FormControls.h"
#include "form/FormDesign.h"
#include "form/ScreenPlacement.h"
#include "form/UiThreadView.h"

extern template class FormControls<TForm1>;

namespace {

constexpr int kFrameWatchMs = 1000;

constexpr QSize ToQSize(design::Size size) {
    return QSize(size.width, size.height);
}

// The window's UI-thread wake-up for its UiThreadView: any event posted here
// delivers the next queued operation. A child of the window, it goes with the
// window, and with it any wake-up still pending.
class Courier final : public QObject {
public:
    explicit Courier(QObject* window) : QObject(window) {}
    // Set once, before the first wake-up; the view outlives this object.
    app::UiThreadView* view = nullptr;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) view->DeliverNext();
        return QObject::event(event);
    }
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    InstallAccessibleInterfaces();
    setObjectName(QString::fromLatin1(design::kFormName));
    setWindowTitle(QString::fromUtf16(design::kCaption));
    // A main window of its own, with its taskbar and window-switcher entry:
    // window managers take a tool window for a helper of another one, leave it
    // off both and stack it below the focused window. It comes up above the
    // others, where a failure cannot be hidden, but leaves the keyboard with
    // the program in use, if any. Its frame has a title and no buttons
    // (DeclareFixedFrame).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating, AnotherWindowHasFocus());
    setWindowIcon(ProgramIcon());
    setFixedSize(ToQSize(design::kClientSize));
    setFont(DesignFont(design::kBaseFont));

    controls = std::make_unique<FormControls<TForm1>>(*this);
    auto* courier = new Courier(this);
    life = std::make_unique<app::FormLife>(
        *controls, [courier] { QCoreApplication::postEvent(courier, new QEvent(QEvent::User)); });
    courier->view = life->View().get();

    connect(&jobWatch, &QFutureWatcher<void>::finished, this, &TForm1::JobEnded);

    CreateInformationBand();
    CreatePictureBand();
    CreateStatusBand();
    PlaceControls();
    ApplyLook();
}

TForm1::~TForm1() {
    // Releases a job that still waits for this window.
    life->Closing();
}

void TForm1::CreateInformationBand() {
    dxLayoutControl1 = new InformationBand(this);
    dxLayoutControl1->setObjectName(QString::fromLatin1(design::kInformationBandName));
    dxLayoutControl1Group_Root = new QWidget(dxLayoutControl1);
    dxLayoutControl1Group_Root->setObjectName(QString::fromLatin1(design::kRootGroupName));
    const auto newGroup = [this](const char* name) {
        auto* group = new QWidget(dxLayoutControl1Group_Root);
        group->setObjectName(QString::fromLatin1(name));
        return group;
    };
    dxLayoutGroup1 = newGroup(design::kLeftGroupName);
    dxLayoutSeparatorItem1 = new QFrame(dxLayoutControl1Group_Root);
    dxLayoutSeparatorItem1->setObjectName(QString::fromLatin1(design::kSeparatorName));
    dxLayoutSeparatorItem1->setFrameShape(QFrame::VLine);
    dxLayoutGroup2 = newGroup(design::kRightGroupName);

    // Each item: its caption, then its value, which the caption labels.
    // Assistive tools read the children in this order.
    for (std::size_t i = 0; i < design::kItems.size(); ++i) {
        const design::Item& item = design::kItems[i];
        QWidget* group = item.group == design::Group::Left ? dxLayoutGroup1 : dxLayoutGroup2;
        auto* captionLabel = new QLabel(group);
        captionLabel->setTextFormat(Qt::PlainText);
        captionLabel->setText(QString::fromUtf16(item.caption));
        captionLabel->setObjectName(QString::fromLatin1(item.captionName));
        captions[i] = captionLabel;

        auto* value = new FixedValueLabel(group);
        value->setObjectName(QString::fromLatin1(item.valueName));
        value->setFont(DesignFont(design::ValueFont(item.value)));
        ValueLabelSlot(item.value) = value;
        captionLabel->setBuddy(value);
    }
}

void TForm1::CreatePictureBand() {
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QString::fromLatin1(design::kPictureBandName));
    const qreal pixelRatio = devicePixelRatioF();
    const auto picture = [this](const char* name, const QPixmap& pixmap) {
        auto* label = new QLabel(Panel2);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setPixmap(pixmap);
        label->setAccessibleName(
            QString::fromUtf16(design::AccessibleControlNamed(name)->accessibleName));
        return label;
    };
    Image2 = picture(design::kLogoName, LogoPicture(pixelRatio));
    ActivityIndicator1 = new ActivityIndicator(Panel2);
    ActivityIndicator1->setObjectName(QString::fromLatin1(design::kIndicatorName));
    Image4 = picture(design::kEmblemName, EmblemPicture(pixelRatio));
}

void TForm1::CreateStatusBand() {
    cxGroupBox1 = new QFrame(this);
    cxGroupBox1->setObjectName(QString::fromLatin1(design::kStatusBandName));
    lblStatus = new StatusLabel(QString::fromUtf16(design::kWaitingText), cxGroupBox1);
    lblStatus->setObjectName(QString::fromLatin1(design::kStatusName));
    lblStatus->setFont(DesignFont(design::kStatusFont));

    btnClose = new QPushButton(QString::fromUtf16(design::kCloseCaption), cxGroupBox1);
    btnClose->setObjectName(QString::fromLatin1(design::kCloseButtonName));
    btnClose->hide();
    btnClose->installEventFilter(this);  // the status label gives it room while it shows
    connect(btnClose, &QPushButton::clicked, this, &TForm1::btnCloseClick);
}

void TForm1::ApplyLook() {
    const colours::Palette desktop = DesktopPalette();
    if (!styleSheet().isEmpty() && desktop == palette) return;
    palette = desktop;
    setStyleSheet(LookStyleSheet(palette));
    dxLayoutControl1->SetRuleColour(
        QColor(palette.rule.red, palette.rule.green, palette.rule.blue));
    ActivityIndicator1->SetColour(palette.dots);
    if (life->StatusRed()) controls->TurnStatusRed();
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    // The desktop's colour scheme changed: a high-contrast one came or went.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange)
        ApplyLook();
    return QWidget::event(event);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;  // restored from minimised: not shown anew
    // A window manager frames the window only after it is shown; the frame's
    // extents are known by the time the framed window is first exposed.
    windowHandle()->removeEventFilter(this);
    windowHandle()->installEventFilter(this);
    DeclareFixedFrame(*this);
    FormShow();
    // Some platforms never activate a window shown while another program has
    // the focus; the cycle must start all the same, once, right after the show.
    QTimer::singleShot(0, this, &TForm1::FormActivate);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose) ReplaceOnceFramed();
    if (watched == btnClose &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        PlaceStatus();
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    switch (design::ActionOfKey(WindowKeyOf(*event), btnClose->isVisible())) {
        case design::KeyAction::Close:
            btnClose->click();
            break;
        case design::KeyAction::CopyStatus:
            lblStatus->Copy();
            break;
        case design::KeyAction::None:
            QWidget::keyPressEvent(event);
    }
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    ReplaceOnceFramed();
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    // The window goes now, also when the system closes it while the job runs.
    life->Closing();
}

void TForm1::FormShow() {
    placedInCorner = false;
    PlaceAtWorkAreaCorner();
    // The frame's extents reach Qt without an event of their own, at times only
    // after the first exposure: look again for a moment after the show.
    for (int delay = 50; delay <= kFrameWatchMs; delay += 50)
        QTimer::singleShot(delay, this, &TForm1::ReplaceOnceFramed);
}

void TForm1::FormActivate() {
    life->Activate();
}

void TForm1::JobEnded() {
    life->JobEnded();
}

void TForm1::BringToFront() {
    if (!isVisible()) return;  // closed: the run only waits for its job
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void TForm1::btnCloseClick() {
    close();
}

void TForm1::PlaceAtWorkAreaCorner() {
    const QMargins frame = FrameExtents(*this);
    placedInCorner = true;
    placedWithFrame = frame;  // before the move, whose move event comes back here
    if (PlaceAtWorkAreaCornerNatively(*this, frame)) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect();
    if (workArea.isEmpty()) {
        placedInCorner = false;
        return;  // no work area known: keep the system's position
    }
    // The client area is placed, not the frame: what Qt takes for the frame
    // when it is asked to place one may lag behind the window manager.
    const placement::Point client = placement::ClientAtWorkAreaCorner(
        {workArea.x(), workArea.y(), workArea.width(), workArea.height()}, width(), height(),
        {frame.left(), frame.top(), frame.right(), frame.bottom()});
    setGeometry(QRect(QPoint(client.x, client.y), size()));
}

void TForm1::ReplaceOnceFramed() {
    if (placedInCorner && FrameExtents(*this) != placedWithFrame) PlaceAtWorkAreaCorner();
}
