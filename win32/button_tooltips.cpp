/*
 * Gives the dialog's buttons their tooltips. Create makes one tooltip window owned by the dialog,
 * collects the child windows of class Button, looks up a text for each by caption and control ID,
 * and registers those that have one.
 */
#include "button_tooltips.h"

#include "calc_dlg.h"
#include "command_keys.h"
#include "wide_text.h"

#include <commctrl.h>

namespace kesvo::win32 {

namespace {

struct ButtonSearch {
    std::vector<HWND> buttons;
};

// Check boxes, radio buttons and group boxes are of class Button too and get collected; returning
// TRUE keeps the enumeration going.
BOOL CALLBACK CollectButton(HWND hwnd, LPARAM lParam) {
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    if (lstrcmpiW(name, L"Button") == 0) reinterpret_cast<ButtonSearch*>(lParam)->buttons.push_back(hwnd);
    return TRUE;
}

std::wstring Caption(HWND hwnd) {
    // One extra character holds the terminator that GetWindowTextW writes; the resize below cuts
    // it off again.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    const int n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return text;
}

} // namespace

void CButtonToolTips::Create(CCalcDlg& dlg) {
    if (m_hWnd) return;
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    HWND owner = dlg.GetSafeHwnd();
    m_hWnd = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (!m_hWnd) return;

    ButtonSearch search;
    EnumChildWindows(owner, CollectButton, reinterpret_cast<LPARAM>(&search));
    std::vector<HWND> tipped;
    m_texts.clear();
    m_texts.reserve(search.buttons.size()); // the tooltip keeps pointers into the texts
    for (HWND button : search.buttons) {
        const std::string tip = ButtonToolTip<CCalcDlg>(Narrow(Caption(button)), GetDlgCtrlID(button));
        // A button without a tip enters neither list, so tipped[i] and m_texts[i] stay a pair.
        if (tip.empty()) continue;
        m_texts.push_back(Widen(tip));
        tipped.push_back(button);
    }
    for (std::size_t i = 0; i < tipped.size(); ++i) {
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE; // understood by every comctl32 version
        // uId is a window handle here, and the tooltip subclasses the button to see its mouse
        // messages, so the message loop need not relay them.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = owner;
        tool.uId = reinterpret_cast<UINT_PTR>(tipped[i]);
        tool.lpszText = m_texts[i].data();
        SendMessageW(m_hWnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

} // namespace kesvo::win32
