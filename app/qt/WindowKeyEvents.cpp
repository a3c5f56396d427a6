#include "WindowKeyEvents.h"

#include <QKeyEvent>

design::WindowKey WindowKeyOf(const QKeyEvent& event) {
    if (event.matches(QKeySequence::Copy)) return design::WindowKey::Copy;
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return design::WindowKey::Other;
    switch (event.key()) {
        case Qt::Key_Return:
            return design::WindowKey::Return;
        case Qt::Key_Enter:
            return design::WindowKey::KeypadEnter;
        case Qt::Key_Escape:
            return design::WindowKey::Escape;
        default:
            return design::WindowKey::Other;
    }
}
