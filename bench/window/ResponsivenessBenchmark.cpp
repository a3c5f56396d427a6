// How well the window's UI thread keeps serving events while the library
// works: drives the real TForm1 through one send cycle against the stand-in's
// slow upload (8 s), with a 5 ms timer on the UI thread as a probe. Prints the
// gaps between the probe's handled timer events and the intervals between the
// progress indicator's drawn steps, from the window's first full paint until
// the indicator stops.
#include <QApplication>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QThreadPool>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "ActivityIndicator.h"
#include "Main.h"

namespace {

constexpr int kProbeMs = 5;
constexpr int kGiveUpMs = 60'000;

struct Summary {
    std::size_t count = 0;
    double mean = 0, stddev = 0, p50 = 0, p99 = 0, max = 0;
};

Summary Summarise(std::vector<double> values) {
    Summary s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.count = values.size();
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
    double squares = 0;
    for (double v : values) squares += (v - s.mean) * (v - s.mean);
    s.stddev = std::sqrt(squares / values.size());
    const auto rank = [&](double q) {
        const auto index = static_cast<std::size_t>(std::ceil(q * values.size()));
        return values[std::clamp<std::size_t>(index, 1, values.size()) - 1];
    };
    s.p50 = rank(0.50);
    s.p99 = rank(0.99);
    s.max = values.back();
    return s;
}

// Watches the UI thread: its own timer's ticks, and the indicator's paints.
// Records only while the window has been painted once and the indicator runs,
// so the start-up's first paint, which the start-up benchmark measures, is
// not counted as a stall.
class UiProbe : public QObject {
public:
    explicit UiProbe(TForm1& form) : form(form) {
        form.installEventFilter(this);
        form.ActivityIndicator1->installEventFilter(this);
        clock.start();
        timer.start(kProbeMs, Qt::PreciseTimer, this);
    }

    std::vector<double> tickGaps;  // ms between handled probe ticks
    std::vector<double> stepGaps;  // ms between the indicator's drawn steps
    double firstPaintMs = -1;      // since the probe started
    double recordedMs = 0;

protected:
    void timerEvent(QTimerEvent* event) override {
        if (event->timerId() != timer.timerId()) return QObject::timerEvent(event);
        Mark(lastTick, tickGaps);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        if (watched == &form && firstPaintMs < 0) {
            // Counts from the end of this paint: the filter runs before it.
            QTimer::singleShot(0, this, [this] {
                firstPaintMs = Now();
                recordFrom = firstPaintMs;
            });
        }
        if (watched == form.ActivityIndicator1 && form.ActivityIndicator1->IsActive())
            Mark(lastStep, stepGaps);
        return false;
    }

private:
    double Now() const { return clock.nsecsElapsed() / 1e6; }

    void Mark(double& last, std::vector<double>& gaps) {
        const double now = Now();
        const bool recording = recordFrom >= 0 && form.ActivityIndicator1->IsActive();
        if (recording && last >= recordFrom) {
            gaps.push_back(now - last);
            recordedMs = now - recordFrom;
        }
        last = recording ? now : -1;
    }

    TForm1& form;
    QElapsedTimer clock;
    QBasicTimer timer;
    double recordFrom = -1;
    double lastTick = -1;
    double lastStep = -1;
};

void Print(const char* name, const Summary& s) {
    std::printf(
        "%s.count %zu\n%s.mean_ms %.3f\n%s.stddev_ms %.3f\n%s.p50_ms %.3f\n%s.p99_ms %.3f\n"
        "%s.max_ms %.3f\n",
        name, s.count, name, s.mean, name, s.stddev, name, s.p50, name, s.p99, name, s.max);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The stand-in library reads its scenario from the environment at each call.
    if (qEnvironmentVariableIsEmpty("POSAPI_STANDIN")) qputenv("POSAPI_STANDIN", "slow-upload");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);

    int status = 1;
    {
        TForm1 Form1;
        UiProbe probe(Form1);
        QTimer::singleShot(kGiveUpMs, &app, &QCoreApplication::quit);
        Form1.show();
        app.exec();
        if (!Form1.CycleSucceeded()) {
            std::fprintf(stderr, "the send cycle did not succeed within %d s\n", kGiveUpMs / 1000);
        } else if (probe.stepGaps.size() < 2) {
            std::fprintf(stderr, "the indicator was never seen drawing its steps\n");
        } else {
            const Summary steps = Summarise(probe.stepGaps);
            std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
            std::printf("first_paint_ms %.3f\nrecorded_ms %.1f\n", probe.firstPaintMs,
                        probe.recordedMs);
            Print("tick_gap", Summarise(probe.tickGaps));
            Print("step_gap", steps);
            std::printf("step_rate_per_s %.2f\nstep_gap_cv %.4f\n", 1000.0 / steps.mean,
                        steps.stddev / steps.mean);
            status = 0;
        }
    }
    QThreadPool::globalInstance()->waitForDone();
    return status;
}
