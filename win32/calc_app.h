// The application object: starts the calculator window and ends the program when it
// closes. Exactly one exists, theApp.
#pragma once

#include "dialog_window.h"

namespace kesvo::win32 {

class CCalcApp {
public:
    CCalcApp() = default;
    CCalcApp(const CCalcApp&) = delete;
    CCalcApp& operator=(const CCalcApp&) = delete;
    virtual ~CCalcApp() = default;

    // Runs the calculator window until it closes. Returns FALSE: nothing runs afterwards.
    virtual BOOL InitInstance();
    // The standard help command (ID_HELP): opens the program's help file, named after the
    // executable with the extension .hlp, in the system help viewer. Kesvo ships no such
    // file; the viewer reports that.
    void OnHelp();

    CDialogWindow* m_pMainWnd = nullptr;
};

extern CCalcApp theApp;

} // namespace kesvo::win32
