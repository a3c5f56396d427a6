#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "FrameExtents.h"
#include "X11Connection.h"

// Qt keeps the extents it once found and may miss the window manager's later
// word on them; the window manager's own property is asked afresh instead.
QMargins FrameExtents(const QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window.windowHandle())
        return window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();

    static const xcb_atom_t atom = X11Atom(connection, "_NET_FRAME_EXTENTS");
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), atom,
                             XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return {};
    // left, right, top, bottom
    const auto* extents = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                    static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}
