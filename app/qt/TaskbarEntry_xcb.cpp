#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "TaskbarEntry.h"

// Qt marks a tool window as transient for its hidden leader window as it maps
// it, and taskbars leave transient windows out; once it is mapped, the mark is
// taken away again. Elsewhere than on X11 there is nothing to do.
void StandOnTaskbar(QWidget& window) {
    // The offscreen platform may offer the interface too, with no connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    QTimer::singleShot(0, &window, [&window, x11] {
        xcb_connection_t* connection = x11->connection();
        xcb_delete_property(connection, static_cast<xcb_window_t>(window.winId()),
                            XCB_ATOM_WM_TRANSIENT_FOR);
        xcb_flush(connection);
    });
}
