#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>

#include "FixedValueLabel.h"
#include "Main.h"
#include "StatusLabel.h"

namespace {

// Qt takes a top-level QWidget for a mere client area ("filler" to AT-SPI);
// named by its title, this one is the program's window.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
};

// A label whose text comes from the library: read whole, as plain text. Qt
// would describe it by its tooltip, which is markup; it has no description.
class PlainTextAccessible final : public QAccessibleWidget {
public:
    explicit PlainTextAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        switch (kind) {
            case QAccessible::Name:
                return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
            case QAccessible::Description:
                return label->accessibleDescription();
            default:
                return QAccessibleWidget::text(kind);
        }
    }
};

QAccessibleInterface* Interface(const QString& className, QObject* object) {
    if (auto* window = qobject_cast<TForm1*>(object)) return new WindowAccessible(window);
    // The window's bands and separator are plain frames, which Qt would offer
    // as frames within the window: they are panels and a separator.
    auto* frame = qobject_cast<QFrame*>(object);
    if (frame && className == QLatin1String("QFrame") && qobject_cast<TForm1*>(frame->window()))
        return new QAccessibleWidget(frame, frame->frameShape() == QFrame::VLine
                                                ? QAccessible::Separator
                                                : QAccessible::Pane);
    if (auto* value = dynamic_cast<FixedValueLabel*>(object)) return new PlainTextAccessible(value);
    if (auto* status = dynamic_cast<StatusLabel*>(object)) return new PlainTextAccessible(status);
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(Interface);
        return true;
    }();
    (void)installed;
}
