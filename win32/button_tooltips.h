// Tooltips on the calculator's buttons, each naming the keys that press it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kesvo::win32 {

class CCalcDlg;

class CButtonToolTips {
public:
    CButtonToolTips() = default;
    CButtonToolTips(const CButtonToolTips&) = delete;
    CButtonToolTips& operator=(const CButtonToolTips&) = delete;

    // Makes the tooltip window for the dialog's buttons; it goes with the dialog.
    void Create(CCalcDlg& dlg);
    HWND GetSafeHwnd() const { return m_hWnd; }

private:
    HWND m_hWnd = nullptr;
    std::vector<std::wstring> m_texts; // the tooltip window points into these
};

} // namespace kesvo::win32
