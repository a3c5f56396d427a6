/*
 * Places the window at the corner of the primary monitor's work area, reckoning in X11 device
 * pixels. It reads the current desktop's work area from the root window's _NET_WORKAREA and clips
 * it to the primary screen scaled by its pixel ratio. It then takes the window's size from the X
 * server and lets placement::ClientAtWorkAreaCorner choose the client position, sent as a
 * configure request. Any missing piece, such as no X connection, no work area, no overlap or no
 * geometry reply, returns false before anything is sent, so the caller falls back to Qt's own
 * placement.
 */
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <optional>

#include "NativePlacement.h"
#include "X11Connection.h"
#include "form/FormLayout.h"
#include "form/ScreenPlacement.h"

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Reads one 32-bit CARDINAL at `index`; offset and length count 32-bit units. It gives nullopt
// when the property is absent, has another type or format, or has no value at that index.
std::optional<std::uint32_t> Cardinal(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, std::uint32_t index) {
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, index, 1),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

// The work area of the current desktop, as the window manager publishes it.
std::optional<QRect> WorkArea(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t workArea = X11Atom(connection, "_NET_WORKAREA");
    const xcb_atom_t desktop = X11Atom(connection, "_NET_CURRENT_DESKTOP");
    if (workArea == XCB_ATOM_NONE) return std::nullopt;
    // _NET_WORKAREA holds four values per desktop, so desktop 2 starts at index 8. Without a
    // readable current desktop, desktop 0 is used.
    const std::uint32_t first =
        4 * (desktop == XCB_ATOM_NONE ? 0 : Cardinal(connection, root, desktop, 0).value_or(0));
    std::uint32_t values[4];
    for (std::uint32_t i = 0; i < 4; ++i) {
        const auto value = Cardinal(connection, root, workArea, first + i);
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    // The four values are x, y, width and height, in that order.
    const QRect area(static_cast<int>(values[0]), static_cast<int>(values[1]),
                     static_cast<int>(values[2]), static_cast<int>(values[3]));
    if (area.isEmpty()) return std::nullopt;
    return area;
}

}  // namespace

bool PlaceAtWorkAreaCornerNatively(QWidget& window, QMargins frame) {
    xcb_connection_t* connection = X11Connection();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!connection || !screen) return false;
    const xcb_window_t client = static_cast<xcb_window_t>(window.winId());
    // The root of the connection's first screen.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    const std::optional<QRect> desktopArea = WorkArea(connection, root);
    if (!desktopArea) return false;
    // The work area spans every monitor; the window belongs on the primary one.
    const qreal ratio = screen->devicePixelRatio();
    const QRect logical = screen->geometry();
    // The primary screen scaled to device pixels: a 1280x720 screen at origin 0,0 with ratio 1.5
    // becomes 0,0,1920x1080.
    const QRect monitor(qRound(logical.x() * ratio), qRound(logical.y() * ratio),
                        qRound(logical.width() * ratio), qRound(logical.height() * ratio));
    const QRect area = desktopArea->intersected(monitor);
    // A work area that does not reach the primary monitor leaves nothing to place against.
    if (area.isEmpty()) return false;

    // The server's width and height are in device pixels, matching the work area, unlike the
    // widget's width().
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, client), nullptr),
        &std::free);
    if (!geometry) return false;
    // The client area is placed; the window manager keeps it where it is asked
    // to be and frames it around (Qt asks for static gravity).
    const placement::Point corner = placement::ClientAtWorkAreaCorner(
        {area.x(), area.y(), area.width(), area.height()}, geometry->width, geometry->height,
        {frame.left(), frame.top(), frame.right(), frame.bottom()});
    const std::uint32_t position[2] = {static_cast<std::uint32_t>(corner.x),
                                       static_cast<std::uint32_t>(corner.y)};
    // Only x and y are configured; the size stays as it is.
    xcb_configure_window(connection, client, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    xcb_flush(connection);
    return true;
}
