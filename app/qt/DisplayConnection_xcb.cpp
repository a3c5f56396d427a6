#include "DisplayConnection.h"
#include "X11Connection.h"

bool DisplayConnectionBroken() {
    xcb_connection_t* connection = X11Connection();
    return connection && xcb_connection_has_error(connection) != 0;
}
