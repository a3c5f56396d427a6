// The yardstick for the program's start-up, footprint and run time: about the
// least a Qt Widgets program can do and still do what ours does. One fixed
// 612 × 233 window with twenty labels, a button and a small SVG picture; a job
// on the shared thread pool posts fifteen label updates to the UI thread, then
// hands a final step over, waiting for it, and that step closes the window.
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

namespace {

constexpr int kLabelPairs = 9;  // a caption and a value each
constexpr int kUpdates = 15;

constexpr char kPicture[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
  <circle cx="32" cy="26" r="20" fill="#1d5fae"/>
  <path d="M22 16 H42 V38 L37 35 L32 38 L27 35 L22 38 Z" fill="#ffffff"/>
  <rect x="8" y="50" width="48" height="8" rx="4" fill="#1d5fae"/>
</svg>)";

QPixmap Picture(int side) {
    QSvgRenderer renderer(QByteArray::fromRawData(kPicture, sizeof kPicture - 1));
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference"));
    window.setFixedSize(612, 233);
    auto* column = new QVBoxLayout(&window);
    auto* grid = new QGridLayout;
    column->addLayout(grid);

    std::vector<QLabel*> values;
    for (int row = 0; row < kLabelPairs; ++row) {
        grid->addWidget(new QLabel(QStringLiteral("Caption %1:").arg(row + 1)), row % 5,
                        row / 5 * 2);
        values.push_back(new QLabel);
        grid->addWidget(values.back(), row % 5, row / 5 * 2 + 1);
    }
    auto* picture = new QLabel;
    picture->setPixmap(Picture(56));
    column->addWidget(picture);
    auto* status = new QLabel(QStringLiteral("Working ..."));
    column->addWidget(status);
    auto* button = new QPushButton(QStringLiteral("Close"));
    QObject::connect(button, &QPushButton::clicked, &window, &QWidget::close);
    column->addWidget(button);
    window.show();

    // The job starts once the event loop runs, as a window's first activation would.
    QTimer::singleShot(0, &window, [&] {
        QThreadPool::globalInstance()->start([&] {
            for (int update = 0; update < kUpdates; ++update) {
                QLabel* label = values[update % values.size()];
                const QString text = QString::number(update);
                QMetaObject::invokeMethod(label, [label, text] { label->setText(text); });
            }
            QMetaObject::invokeMethod(
                &window, [&] { window.close(); }, Qt::BlockingQueuedConnection);
        });
    });
    app.exec();
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
