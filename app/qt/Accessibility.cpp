#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>

#include "ActivityIndicator.h"
#include "FixedValueLabel.h"
#include "Main.h"
#include "StatusLabel.h"
#include "form/AccessibleControls.h"

namespace {

// The role the shared table gives the control of that name.
QAccessible::Role TableRole(const QObject& object) {
    const design::AccessibleControl* control =
        design::AccessibleControlNamed(object.objectName().toStdString());
    return control ? QtRoleOf(control->role) : QAccessible::NoRole;
}

// Qt takes a top-level QWidget for a mere client area ("filler" to AT-SPI);
// this one is the program's window, named by its title.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window)
        : QAccessibleWidget(window,
                            QtRoleOf(design::AccessibleControlNamed(design::kFormName)->role)) {}
};

// A label whose text comes from the library: read whole, as plain text. Qt
// would describe it by its tooltip, which is markup; it has no description.
class PlainTextAccessible final : public QAccessibleWidget {
public:
    explicit PlainTextAccessible(QLabel* label)
        : QAccessibleWidget(label, QtRoleOf(design::AccessibleRole::Label)) {}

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

// Where Qt's own interfaces would differ from the shared table: the window,
// its bands, separator and indicator (plain widgets to Qt), and the labels of
// the library's texts. The captions, pictures and button keep Qt's own, which
// give what the table says (and the captions' "labelled by").
QAccessibleInterface* Interface(const QString& className, QObject* object) {
    if (auto* window = qobject_cast<TForm1*>(object)) return new WindowAccessible(window);
    auto* frame = qobject_cast<QFrame*>(object);
    if (frame && className == QLatin1String("QFrame") && qobject_cast<TForm1*>(frame->window()) &&
        TableRole(*frame) != QAccessible::NoRole)
        return new QAccessibleWidget(frame, TableRole(*frame));
    if (auto* indicator = qobject_cast<ActivityIndicator*>(object))
        return new QAccessibleWidget(
            indicator, QtRoleOf(design::AccessibleControlNamed(design::kIndicatorName)->role));
    if (auto* value = dynamic_cast<FixedValueLabel*>(object)) return new PlainTextAccessible(value);
    if (auto* status = dynamic_cast<StatusLabel*>(object)) return new PlainTextAccessible(status);
    return nullptr;
}

}  // namespace

QAccessible::Role QtRoleOf(design::AccessibleRole role) {
    switch (role) {
        case design::AccessibleRole::Window:
            return QAccessible::Window;
        case design::AccessibleRole::Panel:
            return QAccessible::Pane;
        case design::AccessibleRole::Separator:
            return QAccessible::Separator;
        case design::AccessibleRole::Label:
            return QAccessible::StaticText;
        case design::AccessibleRole::Picture:
            return QAccessible::Graphic;
        case design::AccessibleRole::Animation:
            return QAccessible::Animation;
        case design::AccessibleRole::Button:
            return QAccessible::Button;
    }
    return QAccessible::NoRole;
}

void InstallAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(Interface);
        return true;
    }();
    (void)installed;
}
