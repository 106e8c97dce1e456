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
    // The standard help command (ID_HELP): opens the help page that is built into the
    // program in the user's browser, through the shell. Returns whether the shell took it.
    bool OnHelp();

    CDialogWindow* m_pMainWnd = nullptr;
};

extern CCalcApp theApp;

} // namespace kesvo::win32
