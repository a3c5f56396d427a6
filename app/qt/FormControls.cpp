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
#include "StatusLabel.h"
#include "TextMeasure.h"
#include "form/FormDesign.h"

void FormControls::SetStatusText(const std::u16string& text) {
    form.lblStatus->setText(text_measure::ToQString(text));
}

void FormControls::TurnStatusRed() {
    const design::Colour red = colours::StatusColour(form.Palette(), true);
    QPalette palette = form.lblStatus->palette();
    palette.setColor(QPalette::WindowText, QColor(red.red, red.green, red.blue));
    form.lblStatus->setPalette(palette);
}

void FormControls::SetValueLabel(cycle::ValueLabel label, const std::u16string& text) {
    if (QLabel* value = form.ValueLabel(label)) value->setText(text_measure::ToQString(text));
}

void FormControls::ShowCloseButton() {
    form.btnClose->show();
}

void FormControls::HideCloseButton() {
    form.btnClose->hide();
}

void FormControls::StopIndicator() {
    form.ActivityIndicator1->Stop();
}

void FormControls::StartIndicator() {
    form.ActivityIndicator1->Start();
}

void FormControls::ShowEmblem() {
    form.Image4->show();
}

void FormControls::StartJob(std::function<void()> job) {
    form.LTask = QtConcurrent::run(QThreadPool::globalInstance(), [job = std::move(job)] {
        CloseSignals::KeepOffThisThread();  // they are the UI thread's to handle
        job();
    });
}

void FormControls::MarkTaskCancelled() {
    form.LTask.cancel();
}

void FormControls::CloseWindow() {
    form.close();
}

bool FormControls::IsActive() const {
    return form.isActiveWindow();
}

void FormControls::FocusCloseButton() {
    // On an inactive window this names the control that gets the keyboard
    // once the user activates it; it takes the keyboard from no one.
    form.btnClose->setFocus();
}

void FormControls::AskForAttention() {
    QApplication::alert(&form);
}
