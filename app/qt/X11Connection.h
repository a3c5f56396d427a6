#pragma once

#include <xcb/xcb.h>

// The program's connection to its X display; null on any other platform (the
// offscreen one may offer the X11 interface, without a connection).
xcb_connection_t* X11Connection();
// The atom of `name`; XCB_ATOM_NONE when the display cannot say.
xcb_atom_t X11Atom(xcb_connection_t* connection, const char* name);
