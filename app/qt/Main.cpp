#include "Main.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include "Accessibility.h"
#include "ActiveWindow.h"
#include "ActivityIndicator.h"
#include "CloseSignals.h"
#include "DesignFonts.h"
#include "FixedValueLabel.h"
#include "FormControls.h"
#include "FormDesign.h"
#include "FrameExtents.h"
#include "FrameHints.h"
#include "NativePlacement.h"
#include "SendCycle.h"
#include "Skin.h"
#include "SkinPictures.h"
#include "StatusLabel.h"
#include "UiThreadView.h"
#include "WindowKeyEvents.h"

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

    auto* bands = new QVBoxLayout(this);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);
    createInformationBand();
    createPictureBand();
    createStatusBand();
    bands->addWidget(dxLayoutControl1);
    bands->addWidget(Panel2);
    bands->addWidget(cxGroupBox1, 1);
    applySkin();

    controls = std::make_unique<FormControls>(*this);
    auto* courier = new Courier(this);
    view = std::make_shared<app::UiThreadView>(
        *controls, [courier] { QCoreApplication::postEvent(courier, new QEvent(QEvent::User)); });
    courier->view = view.get();
}

TForm1::~TForm1() {
    // Releases a job that still waits for this window.
    view->Detach();
}

void TForm1::createInformationBand() {
    dxLayoutControl1 = new QFrame(this);
    dxLayoutControl1->setObjectName(QString::fromLatin1(design::kInformationBandName));
    dxLayoutControl1->setFixedHeight(design::kInformationBandHeight);
    auto* band = new QHBoxLayout(dxLayoutControl1);
    band->setContentsMargins(0, 0, 0, 0);

    dxLayoutControl1Group_Root = new QWidget(dxLayoutControl1);
    dxLayoutControl1Group_Root->setObjectName(QString::fromLatin1(design::kRootGroupName));
    band->addWidget(dxLayoutControl1Group_Root);
    auto* root = new QHBoxLayout(dxLayoutControl1Group_Root);
    constexpr design::Margins margins = design::kRootGroupMargins;
    root->setContentsMargins(margins.left, margins.top, margins.right, margins.bottom);
    root->setSpacing(design::kGroupSpacing);

    const auto newGroup = [this](const char* name) {
        auto* group = new QWidget(dxLayoutControl1Group_Root);
        group->setObjectName(QString::fromLatin1(name));
        auto* items = new QGridLayout(group);
        items->setContentsMargins(0, 0, 0, 0);
        items->setHorizontalSpacing(design::kCaptionSpacing);
        items->setVerticalSpacing(design::kItemSpacing);
        return group;
    };
    dxLayoutGroup1 = newGroup(design::kLeftGroupName);
    dxLayoutGroup2 = newGroup(design::kRightGroupName);
    dxLayoutSeparatorItem1 = new QFrame(dxLayoutControl1Group_Root);
    dxLayoutSeparatorItem1->setObjectName(QString::fromLatin1(design::kSeparatorName));
    dxLayoutSeparatorItem1->setFrameShape(QFrame::VLine);
    dxLayoutSeparatorItem1->setFixedWidth(design::kSeparatorWidth);

    // Each item: its caption in the first column, its value in the second.
    // Assistive tools read the caption once, then the value, which the caption
    // labels.
    int rows[2] = {0, 0};  // items so far in the left and the right group
    for (const design::Item& item : design::kItems) {
        const bool left = item.group == design::Group::Left;
        QWidget* group = left ? dxLayoutGroup1 : dxLayoutGroup2;
        auto* grid = static_cast<QGridLayout*>(group->layout());
        const int row = rows[left ? 0 : 1]++;

        // The caption first: assistive tools read the children in this order.
        auto* captionLabel = new QLabel(group);
        captionLabel->setTextFormat(Qt::PlainText);
        captionLabel->setText(QString::fromUtf16(item.caption));
        captionLabel->setObjectName(QString::fromLatin1(item.captionName));
        captionLabel->setMinimumWidth(1);  // a wide fallback font clips the caption, not the band
        captionLabel->setFixedHeight(design::ValueSize(item.group).height);

        auto* value = new FixedValueLabel(group);
        value->setObjectName(QString::fromLatin1(item.valueName));
        value->setFixedSize(ToQSize(design::ValueSize(item.group)));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFont(DesignFont(design::ValueFont(item.value)));
        valueLabels[static_cast<int>(item.value) - 1] = value;
        captionLabel->setBuddy(value);
        grid->addWidget(captionLabel, row, 0);
        grid->addWidget(value, row, 1);
    }
    cxLabel1 = ValueLabel(cycle::ValueLabel::cxLabel1);
    cxLabel2 = ValueLabel(cycle::ValueLabel::cxLabel2);
    cxLabel3 = ValueLabel(cycle::ValueLabel::cxLabel3);
    cxLabel4 = ValueLabel(cycle::ValueLabel::cxLabel4);
    cxLabel5 = ValueLabel(cycle::ValueLabel::cxLabel5);
    cxLabel6 = ValueLabel(cycle::ValueLabel::cxLabel6);
    cxLabel7 = ValueLabel(cycle::ValueLabel::cxLabel7);
    cxLabel8 = ValueLabel(cycle::ValueLabel::cxLabel8);
    cxLabel9 = ValueLabel(cycle::ValueLabel::cxLabel9);

    // Items stack from the top.
    static_cast<QGridLayout*>(dxLayoutGroup1->layout())->setRowStretch(rows[0], 1);
    static_cast<QGridLayout*>(dxLayoutGroup2->layout())->setRowStretch(rows[1], 1);
    // Left items keep their design width: the spare width stays at the right.
    static_cast<QGridLayout*>(dxLayoutGroup1->layout())->setColumnStretch(2, 1);
    // Right items stretch: the caption takes the spare width, the value keeps the edge.
    static_cast<QGridLayout*>(dxLayoutGroup2->layout())->setColumnStretch(0, 1);

    // The left group keeps the width its items need; the right one takes the rest.
    root->addWidget(dxLayoutGroup1);
    root->addWidget(dxLayoutSeparatorItem1);
    root->addWidget(dxLayoutGroup2, 1);
}

FixedValueLabel* TForm1::ValueLabel(cycle::ValueLabel label) const {
    const int index = static_cast<int>(label) - 1;
    return index >= 0 && index < static_cast<int>(valueLabels.size()) ? valueLabels[index]
                                                                      : nullptr;
}

void TForm1::createPictureBand() {
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QString::fromLatin1(design::kPictureBandName));
    Panel2->setFixedHeight(design::kPictureBandHeight);
    auto* band = new QHBoxLayout(Panel2);
    band->setContentsMargins(0, 0, 0, 0);  // the panel's frame is the skin's
    band->setSpacing(0);
    const qreal pixelRatio = devicePixelRatioF();

    Image2 = new QLabel(Panel2);
    Image2->setObjectName(QString::fromLatin1(design::kLogoName));
    Image2->setFixedSize(ToQSize(design::kLogoBox));
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(LogoPicture(pixelRatio));
    Image2->setAccessibleName(QString::fromUtf16(design::kLogoAccessibleName));
    band->addWidget(Image2, 0, Qt::AlignLeft | Qt::AlignVCenter);

    ActivityIndicator1 = new ActivityIndicator(Panel2);
    ActivityIndicator1->setObjectName(QString::fromLatin1(design::kIndicatorName));
    auto* indicatorBox = new QHBoxLayout;
    constexpr design::Margins margins = design::kIndicatorMargins;
    indicatorBox->setContentsMargins(margins.left, margins.top, margins.right, margins.bottom);
    indicatorBox->addWidget(ActivityIndicator1);
    band->addLayout(indicatorBox, 1);

    Image4 = new QLabel(Panel2);
    Image4->setObjectName(QString::fromLatin1(design::kEmblemName));
    Image4->setFixedWidth(design::kEmblemWidth);
    Image4->setAlignment(Qt::AlignCenter);
    Image4->setPixmap(EmblemPicture(pixelRatio));
    Image4->setAccessibleName(QString::fromUtf16(design::kEmblemAccessibleName));
    band->addWidget(Image4);
}

void TForm1::createStatusBand() {
    cxGroupBox1 = new QFrame(this);
    cxGroupBox1->setObjectName(QString::fromLatin1(design::kStatusBandName));
    // The band keeps its height whatever the status text: the text wraps and
    // is cut within it.
    cxGroupBox1->setFixedHeight(design::kStatusBandHeight);
    auto* band = new QHBoxLayout(cxGroupBox1);
    band->setContentsMargins(0, 0, 0, 0);

    lblStatus = new StatusLabel(QString::fromUtf16(design::kWaitingText), cxGroupBox1);
    lblStatus->setObjectName(QString::fromLatin1(design::kStatusName));
    lblStatus->setFont(DesignFont(design::kStatusFont));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setWordWrap(true);
    constexpr design::Margins text = design::kStatusTextMargins;
    lblStatus->setContentsMargins(text.left, text.top, text.right, text.bottom);
    lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    band->addWidget(lblStatus, 1);

    btnClose = new QPushButton(QString::fromUtf16(design::kCloseCaption), cxGroupBox1);
    btnClose->setObjectName(QString::fromLatin1(design::kCloseButtonName));
    btnClose->setFixedSize(ToQSize(design::kCloseButtonSize));
    btnClose->hide();
    band->setSpacing(design::kDefaultMargin);  // between a shown button and the label only
    band->addWidget(btnClose, 0, Qt::AlignVCenter);
    btnClose->installEventFilter(this);  // its right margin comes and goes with it
    connect(btnClose, &QPushButton::clicked, this, &TForm1::btnCloseClick);
}

void TForm1::applySkin() {
    setStyleSheet(SkinStyleSheet());
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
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
    if (watched == windowHandle() && event->type() == QEvent::Expose) replaceOnceFramed();
    // A hidden button leaves the status label the whole band.
    if (watched == btnClose && event->type() == QEvent::ShowToParent)
        cxGroupBox1->layout()->setContentsMargins(0, 0, design::kDefaultMargin, 0);
    if (watched == btnClose && event->type() == QEvent::HideToParent)
        cxGroupBox1->layout()->setContentsMargins(0, 0, 0, 0);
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
    replaceOnceFramed();
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    // The window goes now, also when the system closes it while the job runs:
    // from here on the job touches nothing of it.
    view->Detach();
}

void TForm1::FormShow() {
    placed = false;
    placeAtWorkAreaCorner();
    // The frame's extents reach Qt without an event of their own, at times only
    // after the first exposure: look again for a moment after the show.
    for (int delay = 50; delay <= kFrameWatchMs; delay += 50)
        QTimer::singleShot(delay, this, &TForm1::replaceOnceFramed);
}

void TForm1::FormActivate() {
    if (cycleStarted) return;  // one cycle per run, however often the window is activated
    cycleStarted = true;

    btnClose->hide();
    lblStatus->setText(QString::fromUtf16(design::kWaitingText));
    Image4->show();
    ActivityIndicator1->Start();

    auto record = std::make_shared<cycle::CycleRecord>();
    record->Self = view;
    LTask = QtConcurrent::run(QThreadPool::globalInstance(), [record] {
        CloseSignals::KeepOffThisThread();  // they are the UI thread's to handle
        cycle::SendCycle(record);
    });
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

void TForm1::placeAtWorkAreaCorner() {
    const QMargins frame = FrameExtents(*this);
    placed = true;
    placedWithFrame = frame;  // before the move, whose move event comes back here
    if (PlaceAtWorkAreaCornerNatively(*this, frame)) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect();
    if (workArea.isEmpty()) {
        placed = false;
        return;  // no work area known: keep the system's position
    }
    // The client area is placed, not the frame: what Qt takes for the frame
    // when it is asked to place one may lag behind the window manager.
    const QPoint clientCorner = workArea.bottomRight() - QPoint(frame.right(), frame.bottom());
    setGeometry(QRect(clientCorner - QPoint(width() - 1, height() - 1), size()));
}

void TForm1::replaceOnceFramed() {
    if (placed && FrameExtents(*this) != placedWithFrame) placeAtWorkAreaCorner();
}
