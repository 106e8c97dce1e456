/*
 * Finds the help page in the program's resources and writes it to a file in the temporary folder,
 * giving an empty result when a step fails.
 */
#include "help_page.h"

#include "resource.h"

#include <windows.h>

namespace kesvo::win32 {

namespace {

constexpr const wchar_t* kHelpFileName = L"kesvo-help.html";

} // namespace

std::string_view HelpPageResource() {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDR_HELP_PAGE), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    // The view points into the loaded module itself: nothing is to be freed, and it stays valid
    // while the program runs.
    return {static_cast<const char*>(data), SizeofResource(module, found)};
}

std::wstring WriteHelpPage() {
    const std::string_view page = HelpPageResource();
    if (page.empty()) return {};
    std::wstring path(MAX_PATH + 1, L'\0');
    const DWORD n = GetTempPathW(static_cast<DWORD>(path.size()), path.data());
    // On success n excludes the terminating zero; a value beyond the buffer is the size needed.
    // The path ends in a backslash, so the name can follow directly.
    if (n == 0 || n >= path.size()) return {};
    path.resize(n);
    path += kHelpFileName;
    // Written afresh each time, so that the page always matches this program.
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    DWORD written = 0;
    const BOOL ok = WriteFile(file, page.data(), static_cast<DWORD>(page.size()), &written, nullptr);
    CloseHandle(file);
    // A page cut short is deleted.
    if (!ok || written != page.size()) {
        DeleteFileW(path.c_str());
        return {};
    }
    return path;
}

} // namespace kesvo::win32
