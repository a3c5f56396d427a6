#include "FormView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "ActivityIndicator.h"
#include "Main.h"

namespace {

QString ToQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* ValueLabelOf(TForm1& form, cycle::ValueLabel label) {
    switch (label) {
        case cycle::ValueLabel::cxLabel1:
            return form.cxLabel1;
        case cycle::ValueLabel::cxLabel2:
            return form.cxLabel2;
        case cycle::ValueLabel::cxLabel3:
            return form.cxLabel3;
        case cycle::ValueLabel::cxLabel4:
            return form.cxLabel4;
        case cycle::ValueLabel::cxLabel5:
            return form.cxLabel5;
        case cycle::ValueLabel::cxLabel6:
            return form.cxLabel6;
        case cycle::ValueLabel::cxLabel7:
            return form.cxLabel7;
        case cycle::ValueLabel::cxLabel8:
            return form.cxLabel8;
        case cycle::ValueLabel::cxLabel9:
            return form.cxLabel9;
    }
    return nullptr;
}

// Where the completion step stands, as the job waiting for it sees it.
enum class StepState { Queued, Running, Done };

}  // namespace

// Wakes the UI thread for the next queued operation. It is woken with a bare
// event and reads nothing the job wrote until it holds the view's lock: all
// that crosses threads goes through that lock. A child of the window, it goes
// with the window, and with it any wake-up still pending.
class FormView::Courier final : public QObject {
public:
    Courier(FormView& view, QObject* window) : QObject(window), view(view) {}

protected:
    bool event(QEvent* event) override {
        // Any event will do: a wake-up with nothing queued finds nothing to run.
        view.DeliverNext();
        return QObject::event(event);
    }

private:
    FormView& view;
};

FormView::FormView(TForm1& form)
    : uiThread(std::this_thread::get_id()), form(&form), courier(new Courier(*this, &form)) {}

void FormView::Detach() {
    std::deque<Operation> dropped;  // destroyed outside the lock: they may hold this view
    std::lock_guard lock(mutex);
    form = nullptr;
    dropped.swap(queue);
    stepChanged.notify_all();
}

void FormView::SetStatusText(const std::u16string& text) {
    Apply([text = ToQString(text)](TForm1& form) { form.lblStatus->setText(text); });
}

void FormView::TurnStatusRed() {
    Apply([](TForm1& form) {
        QPalette palette = form.lblStatus->palette();
        palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
        form.lblStatus->setPalette(palette);
    });
}

void FormView::SetValueLabel(cycle::ValueLabel label, const std::u16string& text) {
    Apply([label, text = ToQString(text)](TForm1& form) {
        if (QLabel* value = ValueLabelOf(form, label)) value->setText(text);
    });
}

void FormView::ShowCloseButton() {
    Apply([](TForm1& form) { form.btnClose->show(); });
}

void FormView::StopIndicator() {
    Apply([](TForm1& form) { form.ActivityIndicator1->Stop(); });
}

void FormView::MarkTaskCancelled() {
    Apply([](TForm1& form) { form.LTask.cancel(); });
}

void FormView::CloseWindow() {
    Apply([](TForm1& form) {
        form.cycleSucceeded = true;
        form.close();
    });
}

bool FormView::RunOnUiThread(std::function<void()> step) {
    if (std::this_thread::get_id() == uiThread) {
        {
            std::lock_guard lock(mutex);
            if (!form) return false;
        }
        step();
        return true;
    }

    // Shared with the queued operation, which may outlive this call when the
    // window goes while the step is still queued.
    auto state = std::make_shared<StepState>(StepState::Queued);
    Post([this, state, step = std::move(step)](TForm1&) {
        {
            std::lock_guard lock(mutex);
            *state = StepState::Running;
        }
        step();  // may close the window, which detaches this view
        std::lock_guard lock(mutex);
        *state = StepState::Done;
        stepChanged.notify_all();
    });

    std::unique_lock lock(mutex);
    // A step that has begun is waited for even when it closes the window; one
    // still queued is given up once the window is gone, since nothing will run it.
    stepChanged.wait(
        lock, [&] { return *state == StepState::Done || (*state == StepState::Queued && !form); });
    return *state == StepState::Done;
}

void FormView::Apply(Operation op) {
    if (std::this_thread::get_id() != uiThread) return Post(std::move(op));
    TForm1* target;
    {
        std::lock_guard lock(mutex);
        target = form;
    }
    if (target) op(*target);
}

void FormView::Post(Operation op) {
    std::lock_guard lock(mutex);
    if (!form) return;
    queue.push_back(std::move(op));
    // Posted under the lock: the courier lives while the window does, and the UI
    // thread, which takes the lock before it looks, sees all this thread wrote.
    QCoreApplication::postEvent(courier, new QEvent(QEvent::User));
}

void FormView::DeliverNext() {
    Operation op;
    TForm1* target;
    {
        std::lock_guard lock(mutex);
        if (!form || queue.empty()) return;
        op = std::move(queue.front());
        queue.pop_front();
        target = form;
    }
    op(*target);
}
