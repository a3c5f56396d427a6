// The real window running real send cycles against the stand-in library:
// what the user sees at the end of each scenario, and the window's lifecycle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "ActivityIndicator.h"
#include "CallLogReader.h"
#include "Main.h"
#include "ScenarioOutcomes.h"
#include "WindowTestSupport.h"
#include "form/UiThreadView.h"

namespace {

// The status the window shows from activation until the cycle ends; tests compare against it to
// tell a running cycle from one that has reached its outcome.
const QString kWaitingText =
    QString::fromUtf16(u"Татварын ерөнхий газарт гүйлгээг илгээж байна. Түр хүлээнэ үү ... ");
const QString kNormal = QString::fromUtf16(u"Хэвийн");
// Pure red, compared for exact equality with the status palette's WindowText colour, so a near-red
// shade counts as not red.
const QColor kRed(255, 0, 0);

using scenario_outcomes::kOutcomes;
using scenario_outcomes::Outcome;

class WindowCycle : public ::testing::Test {
protected:
    void SetUp() override {
        // If the directory could not be made, the test stops here, before the log variable points
        // anywhere.
        ASSERT_TRUE(dir.isValid());
        logPath = dir.filePath("calls.log");
        // Set before any window exists, because Start builds the window and the cycle begins from
        // there.
        qputenv("POSAPI_STANDIN_LOG", logPath.toLocal8Bit());
    }
    void TearDown() override {
        // The window goes first and the jobs are waited for next, as main does; the variables are
        // cleared last so the next test starts with neither.
        form.reset();
        WaitForJobs();
        qunsetenv("POSAPI_STANDIN_LOG");
        qunsetenv("POSAPI_STANDIN");
    }

    void Start(const QByteArray& scenario) {
        // The scenario must be in the environment before the window is built and shown, since
        // showing it starts the cycle.
        qputenv("POSAPI_STANDIN", scenario);
        form = std::make_unique<TForm1>();
        form->show();
    }
    // Until the window closed itself or shows its close button.
    bool WaitForOutcome() {
        // Returns false if neither condition holds within ProcessEventsUntil's default wait;
        // callers assert on it, so a cycle that never ends fails the test instead of hanging it.
        return ProcessEventsUntil(
            [&] { return !form->isVisible() || form->btnClose->isVisible(); });
    }
    // The library functions called so far, in order.
    QStringList Calls() {
        // The whole log is read on each call, so it can be polled inside ProcessEventsUntil to
        // wait for a call to appear.
        QStringList functions;
        for (const auto& call : testing_standin::ReadCallLog(logPath.toStdString()))
            functions << QString::fromStdString(call.function);
        return functions;
    }
    QString WriteScenario(const char* json) {
        // Always the same file name, so a second call in one test overwrites the first; the
        // returned path is passed to Start in place of a scenario name.
        const QString path = dir.filePath("scenario.json");
        QFile file(path);
        // EXPECT rather than ASSERT because the function returns a value; a failed open is
        // recorded and the path is still returned.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        return path;
    }

    QTemporaryDir dir;
    QString logPath;
    std::unique_ptr<TForm1> form;
};

TEST_F(WindowCycle, EachScenarioEndsAsTheUserShouldSeeIt) {
    for (const Outcome& expected : kOutcomes) {
        SCOPED_TRACE(expected.scenario);
        // Emptied each round so Calls lists only this scenario's calls.
        QFile::remove(logPath);
        Start(expected.scenario);
        ASSERT_TRUE(WaitForOutcome());

        // One flag drives all of these: a closing scenario hides the window and the close button,
        // reports success and sent receipts, and marks LTask canceled.
        EXPECT_EQ(form->isVisible(), !expected.closes);
        EXPECT_EQ(form->CycleSucceeded(), expected.closes);
        EXPECT_EQ(form->View()->ReceiptsSent(), expected.closes) << "what the exit status says";
        EXPECT_EQ(form->btnClose->isVisibleTo(form.get()), !expected.closes);
        EXPECT_FALSE(form->ActivityIndicator1->IsActive());
        EXPECT_EQ(form->LTask.isCanceled(), expected.closes) << "marked only on success";

        const QString status = form->lblStatus->text();
        // With no expected text, the status need only have left the waiting text, showing the
        // cycle ended.
        if (expected.status) {
            EXPECT_EQ(status, QString::fromUtf16(expected.status));
        } else {
            EXPECT_FALSE(status.isEmpty());
            EXPECT_NE(status, kWaitingText);
        }
        const QColor colour = form->lblStatus->palette().color(QPalette::WindowText);
        EXPECT_EQ(colour == kRed, expected.red) << colour.name().toStdString();

        // The information labels are all filled or all empty together; the health labels are
        // checked apart below.
        for (QLabel* label : {form->cxLabel1, form->cxLabel2, form->cxLabel3, form->cxLabel4,
                              form->cxLabel8, form->cxLabel9})
            EXPECT_EQ(!label->text().isEmpty(), expected.informationShown)
                << label->objectName().toStdString();
        if (expected.informationShown) {
            EXPECT_EQ(form->cxLabel1->text(), "5012345");
            EXPECT_EQ(form->cxLabel3->text(), "100004217");
            EXPECT_EQ(form->cxLabel4->text(), "37");
            EXPECT_EQ(form->cxLabel9->text(), "4963");
        }
        const QLabel* health[] = {form->cxLabel5, form->cxLabel6, form->cxLabel7};
        // A null entry in the outcome's health means that label must stay empty.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(health[i]->text(),
                      expected.health[i] ? QString::fromUtf16(expected.health[i]) : QString())
                << health[i]->objectName().toStdString();

        // Every scenario reaches all three calls in this order, failing ones included.
        EXPECT_EQ(Calls(), QStringList({"checkApi", "getInformation", "sendData"}));
        // Destroyed and waited for before the next round, so this round's job cannot write into
        // the next round's log.
        form.reset();
        WaitForJobs();
    }
}

TEST_F(WindowCycle, RedStatusIsDrawnRed) {
    Start("upload-refused");
    ASSERT_TRUE(WaitForOutcome());
    const auto drawnRed = [&] {
        // The drawn pixels are checked rather than the palette, so the test sees what the user
        // sees; the thresholds (red above 200, green and blue below 60) let antialiased edges of
        // the text count.
        const QImage text = form->lblStatus->grab().toImage();
        for (int y = 0; y < text.height(); ++y)
            for (int x = 0; x < text.width(); ++x) {
                const QColor pixel = text.pixelColor(x, y);
                if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60) return true;
            }
        return false;
    };
    EXPECT_TRUE(drawnRed());

    // Also once the desktop's colour scheme changed under the open window.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    // If the label drew with the application's palette, its text would now be white and no pixel
    // would pass.
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    // A predicate that never holds just runs the event loop for the given wait, letting the
    // palette change reach the window.
    ProcessEventsUntil([] { return false; }, 50);
    EXPECT_TRUE(drawnRed()) << "after a change of colour scheme";
    // EXPECT does not stop the test, so the palette is restored even when the check above fails.
    QApplication::setPalette(before);
}

TEST_F(WindowCycle, ActivationPreparesTheWindowBeforeTheCycleFillsIt) {
    // A slow check: the window can be seen as the activation left it.
    Start(WriteScenario(R"({"checkApi": {"reply": {"success": true}, "delayMs": 400}})")
              .toLocal8Bit());
    // The 400 delay on checkApi keeps the cycle running long enough to see the state activation
    // left.
    ASSERT_TRUE(ProcessEventsUntil([&] { return form->ActivityIndicator1->IsActive(); }));
    EXPECT_EQ(form->lblStatus->text(), kWaitingText);
    // isVisibleTo reports whether the button itself is hidden, apart from the window's own state.
    EXPECT_FALSE(form->btnClose->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Image4->isVisible());
    EXPECT_TRUE(form->ActivityIndicator1->IsActive());
    EXPECT_TRUE(form->LTask.isRunning());
}

TEST_F(WindowCycle, LaterActivationsStartNoNewCycle) {
    Start("upload-refused");
    ASSERT_TRUE(WaitForOutcome());
    const QString status = form->lblStatus->text();

    // Switching away and back, and minimising and restoring.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(form.get(), &activate);
    form->showMinimized();
    form->showNormal();
    ProcessEventsUntil([] { return false; }, 300);

    // Three is the one cycle's checkApi, getInformation and sendData; any new cycle would have
    // added more.
    EXPECT_EQ(Calls().size(), 3);
    EXPECT_TRUE(form->btnClose->isVisible());
    EXPECT_EQ(form->lblStatus->text(), status);
    EXPECT_FALSE(form->ActivityIndicator1->IsActive());
}

TEST_F(WindowCycle, CloseButtonClosesTheWindow) {
    Start("upload-fails");
    ASSERT_TRUE(WaitForOutcome());
    form->btnClose->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->CycleSucceeded());
}

// A key goes to the control with the focus, and to the window when that
// control leaves it alone.
void PressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // With no focused control, the key goes to the window itself.
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, key, modifiers);
}

TEST_F(WindowCycle, ReturnEnterAndEscapeCloseOnlyAFailedWindow) {
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {{"Return", Qt::Key_Return, {}},
                        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
                        {"Escape", Qt::Key_Escape, {}}};
    // The 300 delay on sendData keeps the cycle running while the first key is pressed.
    const QByteArray slowFailure = WriteScenario(R"({
        "sendData": {"fault": "throw", "message": "Сервер хариу өгсөнгүй.", "delayMs": 300}
    })")
                                       .toLocal8Bit();
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        // Without this, the second round's log would already hold six calls and the wait for
        // exactly three would never be met.
        QFile::remove(logPath);
        Start(slowFailure);
        ASSERT_TRUE(ProcessEventsUntil([&] { return Calls().size() == 3; }));
        PressKey(*form, key.key, key.modifiers);
        EXPECT_TRUE(form->isVisible()) << "nothing closes the window while the cycle runs";

        ASSERT_TRUE(WaitForOutcome());
        ASSERT_TRUE(form->isVisible());
        EXPECT_EQ(form->focusWidget(), form->btnClose) << "the close button has the focus";
        PressKey(*form, key.key, key.modifiers);
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(form->CycleSucceeded());
        form.reset();
        WaitForJobs();
    }
}

TEST_F(WindowCycle, CtrlCCopiesTheWholeStatusWhereverTheFocusIs) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto copy = [&] {
        // Cleared first so text left from an earlier copy cannot make the check pass.
        clipboard->clear();
        PressKey(*form, Qt::Key_C, Qt::ControlModifier);
        return clipboard->text();
    };
    Start(WriteScenario(R"({"checkApi": {"reply": {"success": true}, "delayMs": 400}})")
              .toLocal8Bit());
    ASSERT_TRUE(ProcessEventsUntil([&] { return form->ActivityIndicator1->IsActive(); }));
    EXPECT_EQ(copy(), kWaitingText) << "while the cycle runs";

    form.reset();
    WaitForJobs();
    Start("upload-fails");
    ASSERT_TRUE(WaitForOutcome());
    ASSERT_EQ(form->focusWidget(), form->btnClose);
    const QString status = form->lblStatus->text();
    EXPECT_EQ(copy(), status) << "from the close button";
    // With no focus, PressKey sends the key to the window itself.
    form->btnClose->clearFocus();
    EXPECT_EQ(copy(), status) << "with no control focused";
    EXPECT_TRUE(form->isVisible()) << "Ctrl+C closes nothing";
}

// Closed by the system during the upload: the window goes at once; the job
// finishes its library call, then touches nothing of the gone window.
TEST_F(WindowCycle, ClosedDuringUploadTheJobFinishesItsCallAndTouchesNothing) {
    Start(WriteScenario(R"({"sendData": {"reply": {"success": true}, "delayMs": 700}})")
              .toLocal8Bit());
    // Closed once sendData is logged, inside its 700 delay.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Calls().size() == 3; }));
    QElapsedTimer sinceUpload;
    sinceUpload.start();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->LTask.isFinished()) << "the upload is not cut off";

    // What main does once the loop has ended: destroy the window, wait for the job.
    const auto view = form->View();
    form.reset();
    WaitForJobs();
    // The timer starts only after sendData is logged, hence a bound below the 700 delay; reaching
    // it shows WaitForJobs waited for the call rather than cutting it off.
    EXPECT_GE(sinceUpload.elapsed(), 500);
    EXPECT_TRUE(view->ReceiptsSent()) << "the receipts were sent, though the window never said so";
    // Runs whatever the job posted with the window gone; the test would fail only by crashing
    // here.
    ProcessEventsUntil([] { return false; }, 100);  // whatever the job queued finds no window
}

// Closed while the job waits for its completion step: the step is dropped and
// the job released, with or without an event loop to run it.
TEST_F(WindowCycle, WindowDestroyedWhileTheJobWaitsReleasesIt) {
    Start("instant");
    ASSERT_TRUE(ProcessEventsUntil([&] { return Calls().size() == 3; }));
    // The event loop stops here, as it does after exec() returns.
    form.reset();
    WaitForJobs();
    // Passing means destruction and WaitForJobs returned without hanging or crashing.
    SUCCEED();
}

}  // namespace
