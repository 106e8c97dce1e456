// The calculator window: the engine's state and handlers (CCalcEngine) on the main
// dialog IDD_MAIN, with the window operations implemented on its real controls. It runs
// modeless under its own message loop, so that the key table sees every key-down before
// the dialog's keyboard handling does.
#pragma once

#include "button_tooltips.h"
#include "calc_engine.h"
#include "caption_fit.h"
#include "clipboard_actions.h"
#include "dialog_window.h"
#include "window_ops.h"

#include <string>
#include <string_view>

namespace kesvo::win32 {

// The engine is the first base, at the window's own address: the tables' handlers are
// engine members called through pointers to CCalcDlg members, and so no adjustment of the
// object pointer is needed (which UndefinedBehaviorSanitizer's checks also rely on).
class CCalcDlg : public CCalcEngine, public IWindowOps, public CDialogWindow {
public:
    explicit CCalcDlg(HWND parent = nullptr);
    ~CCalcDlg() override;

    // Shows the window and runs the message loop until it closes. Returns IDOK ("OFF"),
    // IDCANCEL (Esc, the close box, Alt+F4), or -1 when the window cannot be created.
    INT_PTR DoModal();
    // Creates the window without running a loop; the caller passes every message it
    // takes from the queue to ProcessMessage.
    bool Create() { return CreateModeless(m_hParent); }
    // One message of the loop: the clipboard keys, the key table and the dialog's keyboard
    // handling first, then the usual translation and dispatch.
    void ProcessMessage(MSG& msg);
    // Returns TRUE when the clipboard keys, the key table or the dialog's keyboard handling
    // consumed msg.
    BOOL PreTranslateMessage(MSG& msg);

    CClipboardActions& clipboard() { return m_clipboard; }
    // The tooltip window of the buttons.
    HWND ToolTipWindow() const { return m_toolTips.GetSafeHwnd(); }

    // Window handlers of the command table.
    void OnAbout();
    void OnHomePage();

    // Where a minimised window draws its icon: centred, rounding as the integer formula
    // (client - icon + 1) / 2 does.
    static POINT IconOrigin(int clientWidth, int clientHeight, int iconWidth, int iconHeight);

    HICON m_hIcon;
    HFONT m_fontDisplay = nullptr;

    // The window operations.
    std::string ReadDisplay() const override;
    void WriteDisplay(std::string_view text) override;
    void WriteMemoryDisplay(std::string_view text) override;
    int AppendTapeLine(std::string_view line) override;
    int DropOldestTapeLine() override;
    void ShowTapeLine(int index) override;
    void SetUnitButton(int id, bool checked) override;
    void SetDisplayFont(std::string_view faceName) override;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT kind) override;
    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

    bool OnSysCommand(UINT command, LPARAM lParam);
    bool OnPaint();
    HICON OnQueryDragIcon() const { return m_hIcon; }
    void OnDestroy();

private:
    HWND Item(int id) const { return GetDlgItem(m_hWnd, id); }

    HWND m_hParent;
    CClipboardActions m_clipboard{*this};
    CButtonToolTips m_toolTips;
    CCaptionFit m_captionFit;
};

} // namespace kesvo::win32
