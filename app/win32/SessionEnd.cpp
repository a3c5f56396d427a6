#include "SessionEnd.h"

void SessionEndHold::Hold(HWND holding, const wchar_t* reason) {
    Release();
    if (ShutdownBlockReasonCreate(holding, reason)) window = holding;
}

void SessionEndHold::Release() {
    if (window) ShutdownBlockReasonDestroy(window);
    window = nullptr;
}
