// The program itself, run as the user runs it: help from the keyboard reaches the browser
// that the system has for web pages, and after Esc nothing of Kesvo is left running. The
// browser is this test program, registered for .html pages for the time of the check.
#include "checks.h"
#include "test_support.h"

#include "resource.h"

#include <shellapi.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

namespace kesvo::win32::test {

namespace {

// RunProgramChecks puts this argument into the registered command, and RunFakeBrowser recognises
// it at the start of the second process.
constexpr const wchar_t* kFakeBrowserArg = L"--fake-browser";
constexpr const wchar_t* kPageClass = L"KesvoTest.Page";
constexpr const wchar_t* kHtmlClass = L".html";

std::wstring TempFile(const wchar_t* name) {
    wchar_t dir[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, dir);
    // The temporary folder's path ends in a backslash, so the name follows directly.
    return std::wstring(dir) + name;
}

std::wstring BrowserLog() {
    return TempFile(L"kesvo-test-browser.txt");
}

std::wstring ThisProgram() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path;
}

std::string ReadFileBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    // Sized from the file, then cut to what was really read, so a failed read gives an empty
    // string just as a file that cannot be opened does.
    std::string bytes(static_cast<std::size_t>(GetFileSize(file, nullptr)), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

// The file classes as the shell reads them (Wine does not look at the user's own).
bool SetDefaultValue(const std::wstring& key, const std::wstring& value) {
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // A null name means the key's default value. The size is in bytes with the terminating zero:
    // the 14 characters of "KesvoTest.Page" make 30.
    const LONG status = RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    return status == ERROR_SUCCESS;
}

// Gives an empty string when the key cannot be read, which the cleanup takes as no earlier class.
std::wstring DefaultValue(const std::wstring& key) {
    wchar_t value[256] = {};
    LONG size = sizeof value;
    return RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), value, &size) == ERROR_SUCCESS ? value : L"";
}

// The names of the running processes of this prefix.
std::vector<std::wstring> ProcessNames() {
    std::vector<std::wstring> names;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return names;
    PROCESSENTRY32W entry{};
    // The snapshot calls fail unless the size is filled in first.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        std::wstring name = entry.szExeFile;
        // Lower case, so that the comparison with the expected names does not depend on how the
        // file's name is spelled.
        CharLowerW(name.data());
        names.push_back(name);
    }
    CloseHandle(snapshot);
    return names;
}

struct WindowSearch {
    DWORD process;
    HWND found = nullptr;
};

BOOL CALLBACK FindProcessDialog(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    // The system's class for dialog boxes is #32770. TRUE goes on to the next window, while FALSE
    // below stops at the first match.
    if (process != search->process || !IsWindowVisible(hwnd) || ClassName(hwnd) != L"#32770") return TRUE;
    search->found = hwnd;
    return FALSE;
}

HWND WaitForDialog(DWORD process) {
    // 500 tries 20 ms apart: about ten seconds before giving up.
    for (int i = 0; i < 500; ++i) {
        WindowSearch search{process};
        EnumWindows(FindProcessDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(20);
    }
    return nullptr;
}

// Existence alone is not enough. The fake browser opens its log without sharing, so reading fails
// and gives nothing until it has closed the file; true thus means that the log has content and is
// finished.
bool WaitForFile(const std::wstring& path) {
    for (int i = 0; i < 500; ++i) {
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && !ReadFileBytes(path).empty())
            return true;
        Sleep(20);
    }
    return false;
}

} // namespace

bool RunFakeBrowser() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // Exactly the program, the marker and the page. With other arguments this returns false and
    // the checks run as usual.
    const bool browser = argv && argc == 3 && std::wstring(argv[1]) == kFakeBrowserArg;
    if (browser) {
        // What the browser was given: the page's path, UTF-16 as written.
        HANDLE log = CreateFileW(BrowserLog().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (log != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            // Written without the terminating zero, so the reader gets the length from the file's
            // size.
            WriteFile(log, argv[2], static_cast<DWORD>(lstrlenW(argv[2]) * sizeof(wchar_t)), &written,
                      nullptr);
            CloseHandle(log);
        }
    }
    LocalFree(argv);
    return browser;
}

void RunProgramChecks() {
    std::wstring program = ThisProgram();
    // The shell puts the page's path in place of %1. The quotes keep a path with spaces as one
    // argument, which the count of three in RunFakeBrowser relies on.
    const std::wstring browserCommand = L"\"" + program + L"\" " + kFakeBrowserArg + L" \"%1\"";
    // The first cut drops this program's name, the second its folder but not the backslash:
    // C:\out\tests\t.exe becomes C:\out\tests, then C:\out\, and kesvo.exe is looked for there.
    program.resize(program.find_last_of(L'\\'));
    program.resize(program.find_last_of(L'\\') + 1);
    program += L"kesvo.exe";
    // A log from an earlier run would end the wait for the browser at once.
    DeleteFileW(BrowserLog().c_str());
    const std::wstring htmlClass = DefaultValue(kHtmlClass); // put back afterwards
    const bool registered =
        SetDefaultValue(kHtmlClass, L"KesvoTest.Page") &&
        SetDefaultValue(std::wstring(kPageClass) + L"\\shell\\open\\command", browserCommand);
    Check(registered, "the test browser is registered for .html pages");

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION run{};
    // CreateProcessW may write into the command line, so it needs a buffer of its own.
    std::wstring commandLine = L"\"" + program + L"\"";
    const bool started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &run) != FALSE;
    Check(started, "kesvo.exe starts (" + Utf8(program) + ")");
    if (!started) return;
    HWND dlg = WaitForDialog(run.dwProcessId);
    Check(dlg != nullptr, "kesvo.exe shows its window");

    // F1 and then Esc, from the keyboard to the program's window.
    if (dlg) {
        SetForegroundWindow(dlg);
        SetFocus(nullptr);
        TypeKeys({{VK_F1, false}, {VK_F1, true}});
    }
    const bool opened = WaitForFile(BrowserLog());
    std::string logged = ReadFileBytes(BrowserLog());
    const std::wstring page(reinterpret_cast<const wchar_t*>(logged.data()), logged.size() / sizeof(wchar_t));
    // Opens the page by the path that the browser was given, so this covers both the path and the
    // file's contents. The search at position 0 tests just the beginning.
    Check(opened && ReadFileBytes(page).rfind("<!DOCTYPE html>", 0) == 0,
          "F1 hands the help page to the browser (given \"" + Utf8(page) + "\")");

    if (dlg) {
        // Brought forward again, since starting the browser may have moved the foreground.
        SetForegroundWindow(dlg);
        TypeKeys({{VK_ESCAPE, false}, {VK_ESCAPE, true}});
    }
    // The outcome is kept before the process is killed, so a program that ignores Esc still fails
    // the check but is not left running.
    const bool ended = WaitForSingleObject(run.hProcess, 10000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(run.hProcess, 1);
    CloseHandle(run.hThread);
    CloseHandle(run.hProcess);
    Check(ended, "Esc ends kesvo.exe");
    Sleep(200); // a help viewer or browser that the program started would be running by now
    std::wstring left;
    for (const std::wstring& name : ProcessNames())
        if (name == L"kesvo.exe" || name == L"winhlp32.exe") left += name + L" ";
    Check(left.empty(), "nothing of Kesvo is left running after Esc (running: " + Utf8(left) + ")");

    // Removes the class together with the command keys beneath it.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kPageClass);
    if (htmlClass.empty())
        RegDeleteTreeW(HKEY_CLASSES_ROOT, kHtmlClass);
    else
        SetDefaultValue(kHtmlClass, htmlClass);
    DeleteFileW(BrowserLog().c_str());
}

} // namespace kesvo::win32::test
