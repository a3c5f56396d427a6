#include <cstdlib>
#include <memory>
#include <string>

#include "X11Connection.h"
#include "XSettings.h"

namespace xsettings {

std::optional<std::string> DesktopThemeName() {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return std::nullopt;
    const xcb_atom_t selection = X11Atom(connection, "_XSETTINGS_S0");
    const xcb_atom_t settings = X11Atom(connection, "_XSETTINGS_SETTINGS");
    if (selection == XCB_ATOM_NONE || settings == XCB_ATOM_NONE) return std::nullopt;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                      nullptr),
        &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE) return std::nullopt;  // no settings daemon
    // The daemon may be gone since: its error is taken here.
    xcb_generic_error_t* gone = nullptr;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, owner->owner, settings, settings, 0, 64 * 1024), &gone),
        &std::free);
    std::free(gone);
    if (!property || property->format != 8) return std::nullopt;
    const std::string_view bytes(
        static_cast<const char*>(xcb_get_property_value(property.get())),
        static_cast<std::size_t>(xcb_get_property_value_length(property.get())));
    return StringSetting(bytes, "Net/ThemeName");
}

}  // namespace xsettings
