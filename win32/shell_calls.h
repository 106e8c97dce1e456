// The call that leaves the program: a page or an address handed to the system shell (the
// home page, the help page). Reached through this table so that the window test can record
// it instead of starting a browser.
#pragma once

#include <windows.h>

namespace kesvo::win32 {

struct ShellCalls {
    HINSTANCE(WINAPI* shellExecute)(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR params, LPCWSTR dir, INT show);
};

// The system's ShellExecuteW.
extern ShellCalls g_shellCalls;

} // namespace kesvo::win32
