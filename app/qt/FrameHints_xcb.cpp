#include <QWidget>
#include <cstdint>

#include "FrameHints.h"
#include "X11Connection.h"

namespace {

// The Motif window manager hints: flags, functions, decorations, input mode,
// status, each 32 bits.
enum : std::uint32_t {
    kHintsFunctions = 1u << 0,
    kHintsDecorations = 1u << 1,
    kFunctionMove = 1u << 2,
    kDecorationBorder = 1u << 1,
    kDecorationTitle = 1u << 3,
};

}  // namespace

// Elsewhere than on X11 the platform draws or asks for the frame itself.
void DeclareFixedFrame(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return;
    const xcb_atom_t atom = X11Atom(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE) return;
    // Qt's own hints for a title without buttons leave the decorations to the
    // window manager and allow resizing.
    const std::uint32_t hints[5] = {kHintsFunctions | kHintsDecorations, kFunctionMove,
                                    kDecorationBorder | kDecorationTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom, atom, 32, 5, hints);
    xcb_flush(connection);
}
