// How soon the window shows a failed upload's outcome when the library's text
// is long, and how long the UI thread stalls for it: drives the real TForm1
// through send cycles against the stand-in whose upload fails with a message
// of 1 KB to 10 MB, either as the library's failure (its message is the status
// text) or in a refusing reply (errorCode "-" message, read on the UI thread).
// Prints the median of a few runs of each case, in ms:
//   outcome_ms   from the upload's return, as the stand-in's call log times it,
//                until the status band has been painted with the outcome (a
//                failure the library throws logs no return: not measured);
//   stall_ms     the longest gap between the ticks of a 5 ms timer on the UI
//                thread, from the window's first paint until that paint.
#include <QApplication>
#include <QBasicTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Main.h"

namespace {

constexpr int kRuns = 5;
constexpr int kGiveUpMs = 60'000;

long long NowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The time of sendData's return in the stand-in's log:
// "<function> <start|return> <thread id> <microseconds>".
std::optional<long long> UploadReturned(const QString& logPath) {
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly)) return std::nullopt;
    std::istringstream lines(log.readAll().toStdString());
    std::string function, event, thread;
    long long microseconds = 0;
    std::optional<long long> returned;
    while (lines >> function >> event >> thread >> microseconds)
        if (function == "sendData" && event == "return") returned = microseconds;
    return returned;
}

// Notes the end of the first paint of the status band once the close button
// shows, which the completion step does after it has set the outcome; and,
// until then, the gaps between the ticks of its own timer.
class OutcomePaint : public QObject {
public:
    explicit OutcomePaint(TForm1& form) : form(form) {
        form.installEventFilter(this);
        form.cxGroupBox1->installEventFilter(this);
        timer.start(kProbeMs, Qt::PreciseTimer, this);
    }
    std::optional<long long> paintedAt;
    double longestGapMs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        if (watched == &form && lastTick < 0) lastTick = NowMicroseconds();
        if (watched == form.cxGroupBox1 && !paintedAt && form.btnClose->isVisible())
            QTimer::singleShot(0, this, [this] {
                if (paintedAt) return;
                paintedAt = NowMicroseconds();
                Tick(*paintedAt);
                timer.stop();
            });
        return false;
    }
    void timerEvent(QTimerEvent*) override { Tick(NowMicroseconds()); }

private:
    static constexpr int kProbeMs = 5;
    void Tick(long long now) {
        if (lastTick >= 0) longestGapMs = std::max(longestGapMs, (now - lastTick) / 1000.0);
        if (lastTick >= 0 || paintedAt) lastTick = now;
    }

    TForm1& form;
    QBasicTimer timer;
    long long lastTick = -1;
};

struct Run {
    std::optional<double> outcomeMs;
    double stallMs = 0;
    bool seen = false;
};

Run OneRun(const QString& scenario, const QString& logPath) {
    QFile::remove(logPath);
    qputenv("POSAPI_STANDIN", QFile::encodeName(scenario));
    qputenv("POSAPI_STANDIN_LOG", QFile::encodeName(logPath));
    Run run;
    {
        TForm1 form;
        OutcomePaint probe(form);
        form.show();
        QElapsedTimer clock;
        clock.start();
        while (!probe.paintedAt && clock.elapsed() < kGiveUpMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        run.seen = probe.paintedAt.has_value();
        run.stallMs = probe.longestGapMs;
        const auto returned = UploadReturned(logPath);
        if (probe.paintedAt && returned) run.outcomeMs = (*probe.paintedAt - *returned) / 1000.0;
    }
    QThreadPool::globalInstance()->waitForDone();
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString Message(qsizetype length) {
    QString text;
    text.reserve(length);
    while (text.size() < length) text += QStringLiteral("алдаа гарлаа ");
    text.truncate(length);
    return text;
}

}  // namespace

int main(int argc, char* argv[]) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString logPath = dir.filePath("calls.log");
    const QString scenario = dir.filePath("scenario.json");

    struct Size {
        const char* name;
        qsizetype length;
    };
    const Size sizes[] = {{"1KB", 1000}, {"1MB", 1'000'000}, {"10MB", 10'000'000}};
    int status = 0;
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    for (const bool refused : {false, true}) {
        for (const Size& size : sizes) {
            QFile file(scenario);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            const QByteArray message = Message(size.length).toUtf8();
            file.write(
                refused
                    ? R"({"sendData": {"reply": {"success": false, "errorCode": "104", "message": ")" +
                          message + R"("}}})"
                    : R"({"sendData": {"fault": "throw", "message": ")" + message + R"("}})");
            file.close();
            std::vector<double> outcomes, stalls;
            bool seen = true;
            for (int i = 0; i < kRuns; ++i) {
                const Run run = OneRun(scenario, logPath);
                seen = seen && run.seen;
                stalls.push_back(run.stallMs);
                if (run.outcomeMs) outcomes.push_back(*run.outcomeMs);
            }
            const char* kind = refused ? "refused" : "failed";
            if (!seen) {
                std::fprintf(stderr, "%s %s: the outcome was not seen\n", kind, size.name);
                status = 1;
                continue;
            }
            if (!outcomes.empty())
                std::printf("outcome_ms.%s.%s %.3f\n", kind, size.name, Median(outcomes));
            std::printf("stall_ms.%s.%s %.3f\n", kind, size.name, Median(stalls));
        }
    }
    return status;
}
