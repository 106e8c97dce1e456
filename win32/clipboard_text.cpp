#include "clipboard_text.h"

#include <cstring>

namespace kesvo::win32 {

namespace {

// Another program may hold the clipboard for a moment (a clipboard manager taking in what
// was just copied; under Wine the X11 bridge): short tries for up to half a second before
// giving up.
constexpr int kOpenTries = 20;
constexpr DWORD kOpenRetryMs = 25;

bool OpenWithRetries(HWND owner) {
    for (int i = 0; i < kOpenTries; ++i) {
        if (i > 0) Sleep(kOpenRetryMs);
        if (OpenClipboard(owner)) return true;
    }
    return false;
}

// The clipboard is opened for one call and closed whatever happens.
class ClipboardOpen {
public:
    explicit ClipboardOpen(HWND owner) : m_open(OpenWithRetries(owner)) {}
    ~ClipboardOpen() {
        if (m_open) CloseClipboard();
    }
    ClipboardOpen(const ClipboardOpen&) = delete;
    ClipboardOpen& operator=(const ClipboardOpen&) = delete;
    explicit operator bool() const { return m_open; }

private:
    bool m_open;
};

} // namespace

bool SetClipboardText(HWND owner, std::wstring_view text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    auto* data = static_cast<wchar_t*>(GlobalLock(memory));
    if (!data) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(data, text.data(), text.size() * sizeof(wchar_t));
    data[text.size()] = L'\0';
    GlobalUnlock(memory);
    ClipboardOpen clipboard(owner);
    // Once SetClipboardData takes the memory, the system owns it.
    if (!clipboard || !EmptyClipboard() || !SetClipboardData(CF_UNICODETEXT, memory)) {
        GlobalFree(memory);
        return false;
    }
    return true;
}

std::optional<std::wstring> GetClipboardText(HWND owner) {
    ClipboardOpen clipboard(owner);
    if (!clipboard) return std::nullopt;
    HANDLE memory = GetClipboardData(CF_UNICODETEXT);
    if (!memory) return std::nullopt;
    const auto* data = static_cast<const wchar_t*>(GlobalLock(memory));
    if (!data) return std::nullopt;
    // Bounded by the block's size: a text without its terminating zero stops there.
    const std::size_t most = GlobalSize(memory) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < most && data[length] != L'\0') ++length;
    std::wstring text(data, length);
    GlobalUnlock(memory);
    return text;
}

} // namespace kesvo::win32
