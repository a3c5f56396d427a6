#include "Main.h"

#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include "ActivityIndicator.h"
#include "FormView.h"
#include "FrameExtents.h"
#include "SendCycle.h"
#include "TaskbarEntry.h"

namespace {

// The text the window is designed with, set again when the cycle starts.
constexpr char16_t kWaitingText[] =
    u"Татварын ерөнхий газарт гүйлгээг илгээж байна. Түр хүлээнэ үү ... ";

// Design sizes, in pixels at 96 pixels per inch.
constexpr QSize kClientSize(612, 233);
constexpr int kInformationBandHeight = 125;
constexpr int kPictureBandHeight = 64;
constexpr QSize kLeftValueSize(142, 14);
constexpr QSize kRightValueSize(141, 14);
constexpr QSize kLogoBox(56, 56);
constexpr int kEmblemWidth = 61;
constexpr QSize kCloseButtonSize(75, 30);
constexpr int kDefaultMargin = 3;
constexpr int kIndicatorSideMargin = 20;
constexpr int kFrameWatchMs = 1000;

// Where the designed fonts are missing, prefer faces of like metrics: a taller
// fallback would clip the underline and descenders of the 14-pixel value labels.
void PreferLikeFontsWhereMissing() {
    static const bool done = [] {
        const QStringList likeTahoma = {QStringLiteral("Liberation Sans"),
                                        QStringLiteral("DejaVu Sans")};
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), likeTahoma);
        QFont::insertSubstitutions(QStringLiteral("Segoe UI"), likeTahoma);
        return true;
    }();
    (void)done;
}

QFont FontOf(const QString& family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

// A label of fixed size has no use for a measure of its text. Asking QLabel
// for one would load the label's font at start-up, while the label is still
// empty; it is loaded when there is a value to draw.
class FixedSizeLabel final : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return maximumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
};

QLabel* NewValueLabel(QWidget* parent, const char* name, QSize size) {
    auto* label = new FixedSizeLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(size);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(FontOf(QStringLiteral("Tahoma"), 12));
    return label;
}

// One item of a layout group: its caption in the first column, its value in
// the second; the value label is named by its caption for assistive tools.
struct Item {
    const char16_t* caption;
    QLabel* value;
};

void AddItems(QWidget* group, int firstItemNumber, std::initializer_list<Item> items) {
    auto* grid = static_cast<QGridLayout*>(group->layout());
    int row = 0;
    for (const Item& item : items) {
        const QString caption = QString::fromUtf16(item.caption);
        auto* captionLabel = new QLabel(caption, group);
        captionLabel->setObjectName(QStringLiteral("dxLayoutItem%1").arg(firstItemNumber + row));
        captionLabel->setMinimumWidth(1);  // a wide fallback font clips the caption, not the band
        captionLabel->setFixedHeight(item.value->height());
        item.value->setAccessibleName(caption);
        grid->addWidget(captionLabel, row, 0);
        grid->addWidget(item.value, row, 1);
        ++row;
    }
    grid->setRowStretch(row, 1);  // items stack from the top
}

QPixmap LogoPicture(QSize box, qreal pixelRatio) {
    QPixmap picture(QStringLiteral(":/skin/Image2.png"));
    picture = picture.scaled(box * pixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(pixelRatio);
    return picture;
}

// The emblem is drawn from its vector form once, at the size it is shown.
QPixmap EmblemPicture(QSize box, qreal pixelRatio) {
    QSvgRenderer renderer(QStringLiteral(":/skin/Image4.svg"));
    const QSize size = renderer.defaultSize().scaled(box, Qt::KeepAspectRatio);
    QPixmap picture(size * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tolvex Send Data"));
    // A small-caption frame without any caption buttons or system menu.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Qt takes tool windows for secondary ones; this one is the program's main window.
    setAttribute(Qt::WA_QuitOnClose);
    setFixedSize(kClientSize);
    PreferLikeFontsWhereMissing();
    setFont(FontOf(QStringLiteral("Tahoma"), 11));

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

    view = std::make_shared<FormView>(*this);
}

TForm1::~TForm1() {
    // Releases a job that still waits for this window.
    view->Detach();
}

void TForm1::createInformationBand() {
    dxLayoutControl1 = new QFrame(this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    dxLayoutControl1->setFixedHeight(kInformationBandHeight);
    auto* band = new QHBoxLayout(dxLayoutControl1);
    band->setContentsMargins(0, 0, 0, 0);

    dxLayoutControl1Group_Root = new QWidget(dxLayoutControl1);
    dxLayoutControl1Group_Root->setObjectName(QStringLiteral("dxLayoutControl1Group_Root"));
    band->addWidget(dxLayoutControl1Group_Root);
    auto* root = new QHBoxLayout(dxLayoutControl1Group_Root);
    root->setContentsMargins(6, 10, 6, 9);
    root->setSpacing(5);

    const auto newGroup = [this](const char* name) {
        auto* group = new QWidget(dxLayoutControl1Group_Root);
        group->setObjectName(name);
        auto* items = new QGridLayout(group);
        items->setContentsMargins(0, 0, 0, 0);
        items->setHorizontalSpacing(3);
        items->setVerticalSpacing(9);
        return group;
    };
    dxLayoutGroup1 = newGroup("dxLayoutGroup1");
    dxLayoutGroup2 = newGroup("dxLayoutGroup2");
    dxLayoutSeparatorItem1 = new QFrame(dxLayoutControl1Group_Root);
    dxLayoutSeparatorItem1->setObjectName(QStringLiteral("dxLayoutSeparatorItem1"));
    dxLayoutSeparatorItem1->setFrameShape(QFrame::VLine);
    dxLayoutSeparatorItem1->setFixedWidth(1);

    cxLabel1 = NewValueLabel(dxLayoutGroup1, "cxLabel1", kLeftValueSize);
    QFont registerFont = cxLabel1->font();
    registerFont.setBold(true);
    registerFont.setUnderline(true);
    cxLabel1->setFont(registerFont);
    cxLabel2 = NewValueLabel(dxLayoutGroup1, "cxLabel2", kLeftValueSize);
    cxLabel3 = NewValueLabel(dxLayoutGroup1, "cxLabel3", kLeftValueSize);
    cxLabel4 = NewValueLabel(dxLayoutGroup1, "cxLabel4", kLeftValueSize);
    cxLabel9 = NewValueLabel(dxLayoutGroup1, "cxLabel9", kLeftValueSize);
    cxLabel5 = NewValueLabel(dxLayoutGroup2, "cxLabel5", kRightValueSize);
    cxLabel6 = NewValueLabel(dxLayoutGroup2, "cxLabel6", kRightValueSize);
    cxLabel7 = NewValueLabel(dxLayoutGroup2, "cxLabel7", kRightValueSize);
    cxLabel8 = NewValueLabel(dxLayoutGroup2, "cxLabel8", kRightValueSize);

    AddItems(dxLayoutGroup1, 1,
             {{u"Байгууллагын Регистер №:", cxLabel1},
              {u"Салбарын №:", cxLabel2},
              {u"posId:", cxLabel3},
              {u"Илгээгдээгүй баримтын тоо:", cxLabel4},
              {u"Үлдсэн сугалааны тоо:", cxLabel9}});
    // Left items keep their design width: the spare width stays at the right.
    static_cast<QGridLayout*>(dxLayoutGroup1->layout())->setColumnStretch(2, 1);

    AddItems(dxLayoutGroup2, 6,
             {{u"PosApi сангийн ажиллагаа:", cxLabel5},
              {u"Мэдээллийн сан:", cxLabel6},
              {u"Интернэт орчин:", cxLabel7},
              {u"Database - ийн зам:", cxLabel8}});
    // Right items stretch: the caption takes the spare width, the value keeps the edge.
    static_cast<QGridLayout*>(dxLayoutGroup2->layout())->setColumnStretch(0, 1);

    // The left group keeps the width its items need; the right one takes the rest.
    root->addWidget(dxLayoutGroup1);
    root->addWidget(dxLayoutSeparatorItem1);
    root->addWidget(dxLayoutGroup2, 1);
}

void TForm1::createPictureBand() {
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(kPictureBandHeight);
    auto* band = new QHBoxLayout(Panel2);
    band->setContentsMargins(0, 0, 0, 0);  // the panel's frame is the skin's
    band->setSpacing(0);
    const qreal pixelRatio = devicePixelRatioF();

    Image2 = new QLabel(Panel2);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(kLogoBox);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(LogoPicture(kLogoBox, pixelRatio));
    band->addWidget(Image2, 0, Qt::AlignLeft | Qt::AlignVCenter);

    ActivityIndicator1 = new ActivityIndicator(Panel2);
    ActivityIndicator1->setObjectName(QStringLiteral("ActivityIndicator1"));
    auto* indicatorBox = new QHBoxLayout;
    indicatorBox->setContentsMargins(kIndicatorSideMargin, kDefaultMargin, kIndicatorSideMargin,
                                     kDefaultMargin);
    indicatorBox->addWidget(ActivityIndicator1);
    band->addLayout(indicatorBox, 1);

    Image4 = new QLabel(Panel2);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setFixedWidth(kEmblemWidth);
    Image4->setAlignment(Qt::AlignCenter);
    const int innerHeight = kPictureBandHeight - 2;  // within the panel's frame
    Image4->setPixmap(EmblemPicture(QSize(kEmblemWidth, innerHeight), pixelRatio));
    band->addWidget(Image4);
}

void TForm1::createStatusBand() {
    cxGroupBox1 = new QFrame(this);
    cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
    auto* band = new QHBoxLayout(cxGroupBox1);
    band->setContentsMargins(0, 0, 0, 0);

    lblStatus = new QLabel(QString::fromUtf16(kWaitingText), cxGroupBox1);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFont(FontOf(QStringLiteral("Segoe UI"), 16));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setWordWrap(true);
    // A long failure message wraps and is clipped; it never grows the band.
    lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    band->addWidget(lblStatus, 1);

    btnClose = new QPushButton(QString::fromUtf16(u"Хаах"), cxGroupBox1);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFixedSize(kCloseButtonSize);
    btnClose->hide();
    band->setSpacing(kDefaultMargin);  // between a shown button and the label only
    band->addWidget(btnClose, 0, Qt::AlignVCenter);
    btnClose->installEventFilter(this);  // its right margin comes and goes with it
    connect(btnClose, &QPushButton::clicked, this, &TForm1::btnCloseClick);
}

void TForm1::applySkin() {
    QFile skin(QStringLiteral(":/skin/TheBezier.qss"));
    if (skin.open(QIODevice::ReadOnly)) setStyleSheet(QString::fromUtf8(skin.readAll()));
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
    StandOnTaskbar(*this);
    FormShow();
    // Some platforms never activate a window shown while another program has
    // the focus; the cycle must start all the same, once, right after the show.
    QTimer::singleShot(0, this, &TForm1::FormActivate);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose) replaceOnceFramed();
    // A hidden button leaves the status label the whole band.
    if (watched == btnClose && event->type() == QEvent::ShowToParent)
        cxGroupBox1->layout()->setContentsMargins(0, 0, kDefaultMargin, 0);
    if (watched == btnClose && event->type() == QEvent::HideToParent)
        cxGroupBox1->layout()->setContentsMargins(0, 0, 0, 0);
    return QWidget::eventFilter(watched, event);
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
    lblStatus->setText(QString::fromUtf16(kWaitingText));
    Image4->show();
    ActivityIndicator1->Start();

    auto record = std::make_shared<cycle::CycleRecord>();
    record->Self = view;
    LTask =
        QtConcurrent::run(QThreadPool::globalInstance(), [record] { cycle::SendCycle(record); });
}

void TForm1::btnCloseClick() {
    close();
}

void TForm1::placeAtWorkAreaCorner() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect workArea = screen->availableGeometry();
    if (workArea.isEmpty()) return;  // no work area known: keep the system's position
    const QMargins frame = FrameExtents(*this);
    placed = true;
    placedWithFrame = frame;  // before the move, whose move event comes back here
    // The client area is placed, not the frame: what Qt takes for the frame
    // when it is asked to place one may lag behind the window manager.
    const QPoint clientCorner = workArea.bottomRight() - QPoint(frame.right(), frame.bottom());
    setGeometry(QRect(clientCorner - QPoint(width() - 1, height() - 1), size()));
}

void TForm1::replaceOnceFramed() {
    if (placed && FrameExtents(*this) != placedWithFrame) placeAtWorkAreaCorner();
}
