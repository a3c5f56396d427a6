#include "WindowKeyCommands.h"

#include "Resources.h"

design::WindowKey KeyOfCommand(WORD command) {
    switch (command) {
        case IDOK:
            return design::WindowKey::Return;
        case IDCANCEL:
            return design::WindowKey::Escape;
        case IDC_COPY_STATUS:
            return design::WindowKey::Copy;
        default:
            return design::WindowKey::Other;
    }
}
