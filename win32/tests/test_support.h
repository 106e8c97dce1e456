// Small helpers of the window test: counted checks, message pumping through the real
// loop, timed steps inside modal loops, and a recorder for the shell calls.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kesvo::win32 {
class CCalcDlg;
}

namespace kesvo::win32::test {

// Counts one check; prints "FAIL: what" when it does not hold.
void Check(bool ok, const std::string& what);
int PassedCount();
int FailedCount();

// UTF-8 for messages.
std::string Utf8(std::wstring_view text);

// Takes every queued message and passes it through the dialog's loop step.
void Pump(CCalcDlg& dlg);
// A calculator window as at start-up (Pa pushed in), created and its first messages taken.
std::unique_ptr<CCalcDlg> StartCalcWindow();
// Posts a key-down (and its key-up) of a virtual-key code to a window, as the keyboard
// would, and pumps it through the dialog's loop.
void PressKey(CCalcDlg& dlg, HWND target, int vk);

// Types keys through the system's input queue, as the keyboard does: each pair is a
// virtual-key code and whether it is released. Returns whether all went in.
bool TypeKeys(std::initializer_list<std::pair<WORD, bool>> keys);

// Calls start, which runs a modal loop, while a thread timer runs the steps in order, one
// per tick (so that what a step posts is handled before the next one). Returns whether
// every step ran before start returned.
bool RunWithSteps(const std::function<void()>& start, std::vector<std::function<void()>> steps);

// The top-level dialog windows of this thread that are owned by owner.
std::vector<HWND> OwnedDialogs(HWND owner);

std::wstring LoadText(UINT id);
std::wstring WindowText(HWND hwnd);
std::wstring ClassName(HWND hwnd);
// Position and size of a control placed at x, y with size w, h in dialog units, in the
// dialog's client pixels. The dialog manager maps position and size, not the corners.
RECT MapTemplateRect(HWND dlg, int x, int y, int w, int h);
// A window's rectangle in the client coordinates of another window, as x, y, w, h.
RECT RectIn(HWND window, HWND client);

// The text colour, field colour and brush that a WM_CTLCOLOR* message to dlg leaves in a
// fresh DC: as the dialog answers it, or as the system's default handling does.
struct ColourResult {
    COLORREF text, field;
    HBRUSH brush;
};
ColourResult AskColour(HWND dlg, UINT msg, HWND control, bool systemDefault);

// What the program asked of the shell.
struct ShellRecord {
    int openCalls = 0;
    HWND openOwner = nullptr;
    bool verbGiven = false, paramsGiven = false, dirGiven = false;
    std::wstring openFile;
    int openShow = -1;
};
extern ShellRecord g_shell;
// Puts the recorders in place of the system's calls and clears the record.
void RecordShellCalls();

} // namespace kesvo::win32::test
