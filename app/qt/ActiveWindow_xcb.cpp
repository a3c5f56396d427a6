#include <cstdlib>
#include <memory>

#include "ActiveWindow.h"
#include "X11Connection.h"

bool AnotherWindowHasFocus() {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return true;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, root, X11Atom(connection, "_NET_ACTIVE_WINDOW"),
                             XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &std::free);
    // Without a window manager that publishes it, nobody's focus can be told.
    if (!reply || reply->type == XCB_ATOM_NONE) return false;
    if (reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) return false;
    const xcb_window_t active =
        *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    if (active == XCB_WINDOW_NONE) return false;
    // A manager that took over from another may still name a window long gone;
    // the error is taken here, not left to the toolkit's event handling.
    xcb_generic_error_t* gone = nullptr;
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, active),
                                        &gone),
        &std::free);
    std::free(gone);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}
