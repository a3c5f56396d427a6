/*
 * The window's controls as the send cycle's code drives them. Each method acts on the TForm1
 * fields it names: status text and colour, value labels, close button, activity indicator, emblem,
 * focus and alert. StartJob runs a job on Qt's global thread pool and keeps its future in LTask.
 * The window's jobWatch watches that future and calls TForm1::JobEnded when it finishes.
 * MarkTaskCancelled cancels that same future. Holding a session end goes through the window's
 * SessionEndLocks, and does nothing when none was given.
 */
#include "form/FormControls.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "ActivityIndicator.h"
#include "CloseSignals.h"
#include "FixedValueLabel.h"
#include "Main.h"
#include "SessionEndLocks.h"
#include "StatusLabel.h"
#include "TextMeasure.h"
#include "form/FormDesign.h"

template <class Window>
void FormControls<Window>::SetStatusText(const std::u16string& text) {
    form.lblStatus->setText(text_measure::ToQString(text));
}

template <class Window>
void FormControls<Window>::TurnStatusRed() {
    // Only the label's WindowText role changes. ApplyLook calls this again after the desktop
    // palette changes while the status is red, so the colour follows the new palette.
    const design::Colour red = colours::StatusColour(form.Palette(), true);
    QPalette palette = form.lblStatus->palette();
    palette.setColor(QPalette::WindowText, QColor(red.red, red.green, red.blue));
    form.lblStatus->setPalette(palette);
}

template <class Window>
void FormControls<Window>::SetValueLabel(cycle::ValueLabel label, const std::u16string& text) {
    // ValueLabel may return null for a label the form lacks, and then the text is dropped.
    if (QLabel* value = form.ValueLabel(label)) value->setText(text_measure::ToQString(text));
}

template <class Window>
void FormControls<Window>::ShowCloseButton() {
    form.btnClose->show();
}

template <class Window>
void FormControls<Window>::HideCloseButton() {
    form.btnClose->hide();
}

template <class Window>
void FormControls<Window>::StopIndicator() {
    form.ActivityIndicator1->Stop();
}

template <class Window>
void FormControls<Window>::StartIndicator() {
    form.ActivityIndicator1->Start();
}

template <class Window>
void FormControls<Window>::ShowEmblem() {
    form.Image4->show();
}

template <class Window>
void FormControls<Window>::StartJob(std::function<void()> job) {
    // The job is moved into the lambda, so the function object lives in the pool task rather than
    // with the caller.
    form.LTask = QtConcurrent::run(QThreadPool::globalInstance(), [job = std::move(job)] {
        CloseSignals::KeepOffThisThread();  // they are the UI thread's to handle
        job();
    });
    // The future is stored in LTask before the watcher gets it, so MarkTaskCancelled and the
    // watcher both see the same task.
    form.jobWatch.setFuture(form.LTask);
}

template <class Window>
void FormControls<Window>::HoldSessionEnd(const std::u16string& holder,
                                          const std::u16string& reason) {
    // Without HoldSessionEndWith having been called, nothing is held and ReleaseSessionEnd does
    // nothing either.
    if (!form.sessionEnd) return;
    // The portal asks whoever ends the session on behalf of this window.
    const QString window = QGuiApplication::platformName() == QLatin1String("xcb")
                               ? QStringLiteral("x11:%1").arg(form.winId(), 0, 16)
                               : QString();
    // On X11 the window is named as "x11:" plus its id in hex; for example, id 62914567 gives
    // "x11:3c00007". On other platforms the string is empty.
    form.sessionEnd->Take(text_measure::ToQString(holder), text_measure::ToQString(reason), window);
}

template <class Window>
void FormControls<Window>::ReleaseSessionEnd() {
    if (form.sessionEnd) form.sessionEnd->LetGo();
}

template <class Window>
void FormControls<Window>::MarkTaskCancelled() {
    // A future from QtConcurrent::run cannot stop its running job, so the job still ends on its
    // own.
    form.LTask.cancel();
}

template <class Window>
void FormControls<Window>::CloseWindow() {
    // Goes through TForm1::closeEvent, which accepts the close and tells the form's life it is
    // closing.
    form.close();
}

template <class Window>
bool FormControls<Window>::IsActive() const {
    return form.isActiveWindow();
}

template <class Window>
void FormControls<Window>::FocusCloseButton() {
    // On an inactive window this names the control that gets the keyboard
    // once the user activates it; it takes the keyboard from no one.
    form.btnClose->setFocus();
}

template <class Window>
void FormControls<Window>::AskForAttention() {
    // With no timeout given, the alert lasts until the window is activated.
    QApplication::alert(&form);
}

// The one instance, which the window's code uses.
template class FormControls<TForm1>;
