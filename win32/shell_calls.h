// The two calls that leave the program: the home page through the system shell and the
// help viewer. Reached through this table so that the window test can record them
// instead of starting a browser or the help viewer.
#pragma once

#include <windows.h>

namespace kesvo::win32 {

struct ShellCalls {
    HINSTANCE(WINAPI* shellExecute)(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR params, LPCWSTR dir, INT show);
    BOOL(WINAPI* winHelp)(HWND, LPCWSTR file, UINT command, ULONG_PTR data);
};

// The system's ShellExecuteW and WinHelpW.
extern ShellCalls g_shellCalls;

} // namespace kesvo::win32
