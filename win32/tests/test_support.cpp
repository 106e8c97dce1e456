/*
 * Counts check results and drives live windows from the thread that owns them. Posted messages are
 * drained through the dialog's own ProcessMessage; while a modal loop holds the thread, a timer
 * callback runs the queued steps instead. The counters, the step list and the shell record are
 * globals without locking, so the helpers belong on one thread. RecordShellCalls has to run before
 * a check relies on g_shell, because the record fills through the function pointer it replaces.
 */
#include "test_support.h"

#include "calc_dlg.h"
#include "shell_calls.h"
#include "wide_text.h"

#include <cstdio>

namespace kesvo::win32::test {

namespace {

int g_passed = 0;
int g_failed = 0;

// Kept global because a timer callback receives no pointer of the caller's. The list serves one
// RunWithSteps call at a time; a nested call would overwrite it.
std::vector<std::function<void()>> g_steps;
std::size_t g_nextStep = 0;

BOOL CALLBACK FindHiddenDialog(HWND hwnd, LPARAM lParam) {
    if (ClassName(hwnd) != L"#32770" || IsWindowVisible(hwnd)) return TRUE;
    *reinterpret_cast<bool*>(lParam) = true;
    return FALSE;
}

// A modal loop shows its dialog only when its queue first runs empty; steps wait for that.
bool DialogStillHidden() {
    bool hidden = false;
    EnumThreadWindows(GetCurrentThreadId(), FindHiddenDialog, reinterpret_cast<LPARAM>(&hidden));
    return hidden;
}

void CALLBACK StepTimer(HWND, UINT, UINT_PTR, DWORD) {
    // The first 199 ticks that find a hidden dialog return; the 200th runs the step anyway, so a
    // dialog that stays hidden delays a step but does not block it.
    constexpr int kMaxWaitTicks = 200;
    static int waited = 0;
    if (DialogStillHidden() && ++waited < kMaxWaitTicks) return;
    waited = 0;
    if (g_nextStep < g_steps.size()) {
        // A step may open a nested modal loop of its own, in which this timer keeps firing.
        std::function<void()> step = g_steps[g_nextStep++];
        // The index has moved on and the function is a copy, so a tick during this call takes the
        // following step, not this one again.
        step();
    }
}

HINSTANCE WINAPI RecordShellExecute(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR params, LPCWSTR dir,
                                    INT show) {
    ++g_shell.openCalls;
    g_shell.openOwner = owner;
    g_shell.verbGiven = verb != nullptr;
    g_shell.paramsGiven = params != nullptr;
    g_shell.dirGiven = dir != nullptr;
    g_shell.openFile = file ? file : L"";
    g_shell.openShow = show;
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33)); // "success"
}

struct OwnedSearch {
    HWND owner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOwned(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<OwnedSearch*>(lParam);
    if (GetWindow(hwnd, GW_OWNER) == search->owner && ClassName(hwnd) == L"#32770")
        search->found.push_back(hwnd);
    // Going on after a match lets a caller notice a second owned dialog.
    return TRUE;
}

} // namespace

ShellRecord g_shell;

void Check(bool ok, const std::string& what) {
    if (ok) {
        ++g_passed;
        return;
    }
    ++g_failed;
    std::printf("FAIL: %s\n", what.c_str());
    std::fflush(stdout);
}

int PassedCount() {
    return g_passed;
}
int FailedCount() {
    return g_failed;
}

std::string Utf8(std::wstring_view text) {
    return Narrow(text);
}

std::unique_ptr<CCalcDlg> StartCalcWindow() {
    g_bFirstInit = 1;
    auto dlg = std::make_unique<CCalcDlg>();
    dlg->Create();
    Pump(*dlg);
    return dlg;
}

void Pump(CCalcDlg& dlg) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) dlg.ProcessMessage(msg);
}

void PressKey(CCalcDlg& dlg, HWND target, int vk) {
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
    // Bits 0-15 hold the repeat count, bits 16-23 the scan code. Scan code 0x1C gives 0x001C0001
    // here and 0xC01C0001 for the key-up, whose top two bits mean "was down" and "is being
    // released".
    PostMessageW(target, WM_KEYDOWN, static_cast<WPARAM>(vk), static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageW(target, WM_KEYUP, static_cast<WPARAM>(vk),
                 static_cast<LPARAM>(1 | (scan << 16) | 0xC0000000u));
    Pump(dlg);
}

bool TypeKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
    std::vector<INPUT> inputs;
    for (const auto& [vk, up] : keys) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(in);
    }
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

bool RunWithSteps(const std::function<void()>& start, std::vector<std::function<void()>> steps) {
    g_steps = std::move(steps);
    g_nextStep = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 5, StepTimer);
    start();
    KillTimer(nullptr, timer);
    // Compared before clear() empties the list, after which the size would be 0.
    const bool all = g_nextStep == g_steps.size();
    g_steps.clear();
    // Drop a WM_TIMER that may still wait in the queue.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
    return all;
}

std::vector<HWND> OwnedDialogs(HWND owner) {
    OwnedSearch search{owner, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring LoadText(UINT id) {
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself, which need not
    // end in a null; the returned length bounds the copy.
    const int n = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 && text ? std::wstring(text, static_cast<std::size_t>(n)) : std::wstring();
}

std::wstring WindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    const int n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return text;
}

std::wstring ClassName(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

RECT MapTemplateRect(HWND dlg, int x, int y, int w, int h) {
    RECT r{x, y, w, h};
    MapDialogRect(dlg, &r);
    return r;
}

RECT RectIn(HWND window, HWND client) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, client, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

ColourResult AskColour(HWND dlg, UINT msg, HWND control, bool systemDefault) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    // Marker colours: a handler that leaves the DC alone gives back 1,2,3 and 4,5,6, which can be
    // told from a colour it set.
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    const auto brush = reinterpret_cast<HBRUSH>(
        systemDefault
            ? DefWindowProcW(dlg, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control))
            : SendMessageW(dlg, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    const ColourResult r{GetTextColor(dc), GetBkColor(dc), brush};
    DeleteDC(dc);
    return r;
}

void RecordShellCalls() {
    g_shell = ShellRecord{};
    g_shellCalls.shellExecute = RecordShellExecute;
}

} // namespace kesvo::win32::test
