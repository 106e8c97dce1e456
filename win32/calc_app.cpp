#include "calc_app.h"

#include "calc_dlg.h"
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

void CCalcApp::OnHelp() {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0 || n >= path.size()) return;
    path.resize(n);
    const std::size_t dot = path.find_last_of(L'.');
    const std::size_t slash = path.find_last_of(L"\\/");
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) path.resize(dot);
    path += L".hlp";
    HWND owner = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    g_shellCalls.winHelp(owner, path.c_str(), HELP_FINDER, 0);
}

} // namespace kesvo::win32
