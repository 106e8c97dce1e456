// A dialog box from a template in the program's resources, with virtual handlers for the
// messages that Kesvo's two windows act on. A dialog runs either modally over an owner
// (the system's modal loop) or modeless, in which case its owner runs the message loop.
#pragma once

#include <windows.h>

namespace kesvo::win32 {

class CDialogWindow {
public:
    explicit CDialogWindow(int templateId) : m_nTemplateId(templateId) {}
    CDialogWindow(const CDialogWindow&) = delete;
    CDialogWindow& operator=(const CDialogWindow&) = delete;
    virtual ~CDialogWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }

    // Runs the dialog modally, the owner disabled meanwhile. Returns the value given to
    // EndDialog, or -1 when the dialog cannot be created.
    INT_PTR RunModal(HWND owner);
    // Creates the dialog modeless. EndDialog then destroys the window.
    bool CreateModeless(HWND owner);
    // Ends the dialog with a result, modal or modeless.
    void EndDialog(INT_PTR result);
    INT_PTR GetResult() const { return m_nResult; }

protected:
    virtual BOOL OnInitDialog() { return TRUE; }
    // A WM_COMMAND: IDOK and IDCANCEL (code 0) end the dialog. Returns whether handled.
    virtual bool OnCommand(int id, int code, HWND control);
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // A WM_CTLCOLOR* message; nullptr leaves the colours and the brush to the system.
    virtual HBRUSH OnCtlColor(HDC, HWND, UINT) { return nullptr; }
    // Any other message. Returns whether it was handled and, if so, its result.
    virtual bool OnMessage(UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

    // The system's own brush and colours for a WM_CTLCOLOR* message, set into dc.
    HBRUSH DefaultCtlColor(HDC dc, HWND control, UINT kind) const;

    HWND m_hWnd = nullptr;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);

    int m_nTemplateId;
    bool m_bModeless = false;
    INT_PTR m_nResult = -1;
};

} // namespace kesvo::win32
