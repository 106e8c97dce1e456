#include "calc_app.h"

#include "calc_dlg.h"
#include "help_page.h"
#include "shell_calls.h"

#include <string>

namespace kesvo::win32 {

CCalcApp theApp;

BOOL CCalcApp::InitInstance() {
    // Controls get their three-dimensional look from the system itself (Windows 95,
    // NT 4 and later); there is nothing to switch on.
    CCalcDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}

bool CCalcApp::OnHelp() {
    const std::wstring page = WriteHelpPage();
    if (page.empty()) return false;
    HWND owner = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    const auto started = reinterpret_cast<INT_PTR>(
        g_shellCalls.shellExecute(owner, nullptr, page.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return started > 32; // ShellExecute's codes of failure are 32 and less
}

} // namespace kesvo::win32
