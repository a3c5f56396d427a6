#include "FormControls.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "ActivityIndicator.h"
#include "FixedValueLabel.h"
#include "FormDesign.h"
#include "Main.h"
#include "StatusLabel.h"

namespace {

QString ToQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void FormControls::SetStatusText(const std::u16string& text) {
    form.lblStatus->setText(ToQString(text));
}

void FormControls::TurnStatusRed() {
    constexpr design::Colour red = design::kStatusRed;
    QPalette palette = form.lblStatus->palette();
    palette.setColor(QPalette::WindowText, QColor(red.red, red.green, red.blue));
    form.lblStatus->setPalette(palette);
}

void FormControls::SetValueLabel(cycle::ValueLabel label, const std::u16string& text) {
    if (QLabel* value = form.ValueLabel(label)) value->setText(ToQString(text));
}

void FormControls::ShowCloseButton() {
    form.btnClose->show();
    form.btnClose->setFocus();  // a failed window offers the keyboard its way out
    // A failed window waits for the user: where it is not the active window,
    // it asks for attention (the taskbar marks it) and takes no keyboard.
    QApplication::alert(&form);
}

void FormControls::StopIndicator() {
    form.ActivityIndicator1->Stop();
}

void FormControls::MarkTaskCancelled() {
    form.LTask.cancel();
}

void FormControls::CloseWindow() {
    form.cycleSucceeded = true;
    form.close();
}
