/*
 * Copies and pastes between the calculator's controls and the system clipboard, and shows the
 * context menus that offer the same. Attach puts DisplayProc in front of the two displays' own
 * window procedures, so that a menu request on them goes to the dialog. ShowContextMenu turns the
 * request's screen point into a client point, ContextMenuFor builds the items as closures over the
 * copy and paste methods, and the chosen closure runs once the menu is gone. Controls are looked
 * up by id on each use; what is kept between calls is a window property on each display, holding
 * its original procedure.
 */
#include "clipboard_actions.h"

#include "calc_dlg.h"
#include "clipboard_text.h"
#include "paste_number.h"
#include "resource.h"
#include "wide_text.h"

#include <windowsx.h>

namespace kesvo::win32 {

namespace {

// The property also marks a display as already attached.
constexpr const wchar_t* kEditProcProperty = L"KesvoEditProc";

// The displays' window procedure in front of the edit control's: a context-menu request
// goes to the dialog, which shows the calculator's menu.
LRESULT CALLBACK DisplayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Read before the WM_NCDESTROY branch removes the property, as that message still has to be
    // forwarded below.
    const auto original = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kEditProcProperty));
    if (msg == WM_CONTEXTMENU) {
        SendMessageW(GetParent(hwnd), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
        return 0;
    }
    // The last message a window receives: the property must go before the window does, and the
    // edit control still gets the message for its own cleanup.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(hwnd, kEditProcProperty);
    }
    return original ? CallWindowProcW(original, hwnd, msg, wParam, lParam)
                    : DefWindowProcW(hwnd, msg, wParam, lParam);
}

// LB_GETTEXTLEN leaves out the terminating zero that LB_GETTEXT writes: a line of 3 characters
// needs a buffer of 4, cut back to 3 afterwards. A bad index gives an empty string.
std::wstring TapeLine(HWND tape, int index) {
    const LRESULT length = SendMessageW(tape, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return {};
    std::wstring line(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT n =
        SendMessageW(tape, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line.data()));
    line.resize(n == LB_ERR ? 0 : static_cast<std::size_t>(n));
    return line;
}

// The tape's line at a client point, or -1.
int TapeLineAt(HWND tape, POINT pos) {
    RECT client;
    GetClientRect(tape, &client);
    // Tested first because the list box answers with the nearest line for outside points too. The
    // keyboard's (-1, -1) ends here.
    if (!PtInRect(&client, pos)) return -1;
    const LRESULT hit = SendMessageW(tape, LB_ITEMFROMPOINT, 0, MAKELPARAM(pos.x, pos.y));
    // The high word is set when the point lies below the last line.
    return HIWORD(hit) ? -1 : static_cast<int>(LOWORD(hit));
}

std::wstring WindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    const int n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return text;
}

} // namespace

HWND CClipboardActions::Item(int id) const {
    return GetDlgItem(m_dlg.GetSafeHwnd(), id);
}

void CClipboardActions::Attach() {
    for (int id : {IDC_DISPLAY, IDC_MEMORY_DISPLAY}) {
        HWND display = Item(id);
        // A second attach would store DisplayProc as its own original, and each message would then
        // forward to itself without end.
        if (!display || GetPropW(display, kEditProcProperty)) continue;
        const LONG_PTR original = GetWindowLongPtrW(display, GWLP_WNDPROC);
        // Set before the procedure is swapped, since DisplayProc looks the original up on each
        // message.
        SetPropW(display, kEditProcProperty, reinterpret_cast<HANDLE>(original));
        SetWindowLongPtrW(display, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DisplayProc));
    }
}

void CClipboardActions::CopyDisplay() {
    SetClipboardText(m_dlg.GetSafeHwnd(), WindowText(Item(IDC_DISPLAY)));
}

void CClipboardActions::CopyMemoryDisplay() {
    SetClipboardText(m_dlg.GetSafeHwnd(), WindowText(Item(IDC_MEMORY_DISPLAY)));
}

void CClipboardActions::Paste() {
    if (const std::optional<std::wstring> text = GetClipboardText(m_dlg.GetSafeHwnd()))
        PasteNumber(m_dlg, Narrow(*text));
}

void CClipboardActions::CopyTapeLineAt(POINT tapePos) {
    HWND tape = Item(IDC_TAPE);
    if (const int index = TapeLineAt(tape, tapePos); index >= 0)
        SetClipboardText(m_dlg.GetSafeHwnd(), TapeLine(tape, index));
}

void CClipboardActions::CopyTape() {
    HWND tape = Item(IDC_TAPE);
    const int count = static_cast<int>(SendMessageW(tape, LB_GETCOUNT, 0, 0));
    std::wstring lines;
    // Lines end as Windows text does.
    for (int i = 0; i < count; ++i) lines += TapeLine(tape, i) + L"\r\n";
    // An empty tape leaves the clipboard as it was.
    if (!lines.empty()) SetClipboardText(m_dlg.GetSafeHwnd(), lines);
}

std::vector<ContextMenuItem> CClipboardActions::ContextMenuFor(HWND control, POINT clientPos) {
    // Item gives null for a control that does not exist, which a null control would match below.
    if (!control) return {};
    if (control == Item(IDC_DISPLAY))
        return {{kCopyText, true, [this] { CopyDisplay(); }}, {kPasteText, true, [this] { Paste(); }}};
    if (control == Item(IDC_MEMORY_DISPLAY)) return {{kCopyText, true, [this] { CopyMemoryDisplay(); }}};
    if (control == Item(IDC_TAPE)) {
        // The closure resolves the point again when run, so it copies the line that is there then.
        const bool onLine = TapeLineAt(control, clientPos) >= 0;
        const bool any = SendMessageW(control, LB_GETCOUNT, 0, 0) > 0;
        return {{kCopyLineText, onLine, [this, clientPos] { CopyTapeLineAt(clientPos); }},
                {kCopyAllText, any, [this] { CopyTape(); }}};
    }
    return {};
}

bool CClipboardActions::ShowContextMenu(HWND control, LPARAM screenPos) {
    // These macros keep the sign: left of the main monitor x may be -5, which LOWORD would read as
    // 65531.
    POINT at{GET_X_LPARAM(screenPos), GET_Y_LPARAM(screenPos)};
    POINT client{-1, -1}; // from the keyboard: on no tape line
    if (at.x == -1 && at.y == -1) {
        RECT r;
        GetWindowRect(control, &r);
        at = {r.left, r.top};
    } else {
        client = at;
        ScreenToClient(control, &client);
    }
    const std::vector<ContextMenuItem> items = ContextMenuFor(control, client);
    if (items.empty()) return false;
    HMENU menu = CreatePopupMenu();
    // The control does have a menu, so the request still counts as handled.
    if (!menu) return true;
    for (std::size_t i = 0; i < items.size(); ++i)
        AppendMenuW(menu, MF_STRING | (items[i].enabled ? 0 : MF_GRAYED), i + 1,
                    Widen(items[i].text).c_str());
    // Returns the command id, which is the index plus 1, because 0 means dismissed: choosing the
    // second item gives 2 and runs items[1].
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                         at.x, at.y, 0, m_dlg.GetSafeHwnd(), nullptr));
    DestroyMenu(menu);
    if (chosen >= 1 && chosen <= items.size()) items[chosen - 1].run();
    return true;
}

} // namespace kesvo::win32
