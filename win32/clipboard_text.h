// The system clipboard as Unicode text.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace kesvo::win32 {

// Puts text on the clipboard in place of what it held. Returns whether it went there.
bool SetClipboardText(HWND owner, std::wstring_view text);
// The clipboard's text; nothing when it holds none or cannot be opened.
std::optional<std::wstring> GetClipboardText(HWND owner);

} // namespace kesvo::win32
