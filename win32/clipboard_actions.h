// Copy and paste for the calculator window: the actions that the message loop runs for the
// clipboard keys (clipboard_keys.h), and the context menus of the displays and the tape
// that offer the same, with the same texts as on the Linux desktop.
#pragma once

#include "clipboard_keys.h"

#include <windows.h>

#include <functional>
#include <vector>

namespace kesvo::win32 {

class CCalcDlg;

struct ContextMenuItem {
    const char* text; // UTF-8
    bool enabled;
    std::function<void()> run;
};

class CClipboardActions {
public:
    explicit CClipboardActions(CCalcDlg& dlg) : m_dlg(dlg) {}

    // Sends the displays' context-menu requests to the dialog, in place of the edit
    // controls' own menus. Once, when the dialog's controls exist.
    void Attach();

    void Run(ClipboardAction action) { RunClipboardAction(*this, action); }
    void CopyDisplay();
    void CopyMemoryDisplay();
    void Paste();
    // The tape's line at a point of the tape's client area (none: nothing is copied), or
    // all lines.
    void CopyTapeLineAt(POINT tapePos);
    void CopyTape();

    // The items of the context menu of the main display, the memory display or the tape
    // at a point of its client area; empty for other controls.
    std::vector<ContextMenuItem> ContextMenuFor(HWND control, POINT clientPos);
    // A WM_CONTEXTMENU: shows the control's menu at the screen point (-1, -1 from the
    // keyboard: at the control) and runs the chosen item. Returns whether it had one.
    bool ShowContextMenu(HWND control, LPARAM screenPos);

private:
    HWND Item(int id) const;

    CCalcDlg& m_dlg;
};

} // namespace kesvo::win32
