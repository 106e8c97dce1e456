// The about box: name, version, icon, copyright line and the clickable home-page address.
#pragma once

#include "dialog_window.h"

namespace kesvo::win32 {

// Opens the maker's home page (with its trailing "/") in the user's web browser. Uses no
// window, so the about box and the main window share it. A failure is ignored.
void OpenHomePage();

class CAboutDlg : public CDialogWindow {
public:
    CAboutDlg();
    // Runs the box modally over the owner, which stays disabled until it closes.
    INT_PTR DoModal(HWND owner) { return RunModal(owner); }

    void OnHomePage() { OpenHomePage(); }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT kind) override;
};

} // namespace kesvo::win32
