#pragma once

#include <windows.h>

#include <string>

// Puts `text` on the clipboard as Unicode text, for `owner`. Does nothing
// where the clipboard cannot be opened (another program holds it).
void CopyToClipboard(HWND owner, const std::u16string& text);
