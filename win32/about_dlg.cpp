/*
 * Places the about box over its owner and turns a click on its link into a shell call that opens
 * the home page. The click runs from OnCommand through OnHomePage to OpenHomePage; other commands
 * go on to CDialogWindow.
 */
#include "about_dlg.h"

#include "kesvo_config.h"
#include "legible_text.h"
#include "resource.h"
#include "shell_calls.h"
#include "wide_text.h"

namespace kesvo::win32 {

void OpenHomePage() {
    const std::wstring url = Widen(KESVO_HOMEPAGE_URL);
    g_shellCalls.shellExecute(nullptr, nullptr, url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

CAboutDlg::CAboutDlg() : CDialogWindow(IDD_ABOUTBOX) {}

BOOL CAboutDlg::OnInitDialog() {
    // The template is hidden at creation, at 0,0 and without a centring style: centre
    // the box over its owner, kept inside the owner's work area.
    HWND owner = GetWindow(m_hWnd, GW_OWNER);
    if (owner) {
        RECT box{}, over{};
        GetWindowRect(m_hWnd, &box);
        GetWindowRect(owner, &over);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& work = monitor.rcWork;
        const int w = box.right - box.left, h = box.bottom - box.top;
        // An owner from 100 to 500 and a box 200 wide give x = (100 + 500 - 200) / 2 = 200.
        int x = (over.left + over.right - w) / 2, y = (over.top + over.bottom - h) / 2;
        // Right and bottom are limited first, so that left and top win for a box larger than the
        // work area and its upper left corner stays in view.
        if (x + w > work.right) x = work.right - w;
        if (y + h > work.bottom) y = work.bottom - h;
        if (x < work.left) x = work.left;
        if (y < work.top) y = work.top;
        SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

bool CAboutDlg::OnCommand(int id, int code, HWND control) {
    if (id == IDC_HOMEPAGE_LINK && code == STN_CLICKED) {
        OnHomePage();
        return true;
    }
    return CDialogWindow::OnCommand(id, code, control);
}

HBRUSH CAboutDlg::OnCtlColor(HDC dc, HWND control, UINT kind) {
    HBRUSH brush = DefaultCtlColor(dc, control, kind);
    // Must follow DefaultCtlColor, because the blue is chosen against the background set there.
    if (GetDlgCtrlID(control) == IDC_HOMEPAGE_LINK) SetLegibleBlueText(dc);
    return brush;
}

} // namespace kesvo::win32
