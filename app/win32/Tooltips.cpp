#include "Tooltips.h"

#include <commctrl.h>

#include "form/ToolTips.h"

LabelTooltips::~LabelTooltips() {
    if (tooltip) DestroyWindow(tooltip);
}

void LabelTooltips::Create(HWND window, const std::vector<HWND>& labels) {
    if (tooltip) return;
    tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!tooltip) return;
    SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, tooltip::kMaxWidth);
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(tooltip::kShownMs, 0));
    for (HWND label : labels) {
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window;
        tool.uId = reinterpret_cast<UINT_PTR>(label);
        tool.lpszText = LPSTR_TEXTCALLBACKW;  // the whole text, asked for when shown
        SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

bool LabelTooltips::OnNotify(const NMHDR& header, const TextOf& textOf) const {
    if (!tooltip || header.hwndFrom != tooltip || header.code != TTN_GETDISPINFOW) return false;
    auto& info = *reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(&header));
    static const char16_t nothing[] = u"";
    const std::u16string_view text = textOf(reinterpret_cast<HWND>(header.idFrom));
    info.lpszText = const_cast<wchar_t*>(
        reinterpret_cast<const wchar_t*>(text.empty() ? nothing : text.data()));
    return true;
}
