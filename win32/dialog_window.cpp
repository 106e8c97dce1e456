/*
 * Ties a C++ object to a dialog window and turns the window's messages into virtual calls.
 * RunModal and CreateModeless pass the object's address as the creation parameter; DialogProc
 * stores it in the window at WM_INITDIALOG and finds the object there for later messages. Dispatch
 * picks the handler, and DialogProc hands its result back in the form the message requires.
 * WM_NCDESTROY cuts the link on both sides, so m_hWnd is null again once the window is gone.
 */
#include "dialog_window.h"

namespace kesvo::win32 {

namespace {

bool IsCtlColorMessage(UINT msg) {
    return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC;
}

// Messages whose result a dialog procedure returns itself instead of in DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT msg) {
    return IsCtlColorMessage(msg) || msg == WM_INITDIALOG || msg == WM_QUERYDRAGICON ||
           msg == WM_COMPAREITEM || msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM;
}

} // namespace

CDialogWindow::~CDialogWindow() {
    // The derived part is already destroyed here, so messages sent during DestroyWindow reach this
    // class's own handlers.
    if (m_hWnd) DestroyWindow(m_hWnd);
}

INT_PTR CDialogWindow::RunModal(HWND owner) {
    m_bModeless = false;
    m_nResult = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nTemplateId), owner, DialogProc,
                                reinterpret_cast<LPARAM>(this));
    return m_nResult;
}

bool CDialogWindow::CreateModeless(HWND owner) {
    m_bModeless = true;
    m_nResult = -1;
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nTemplateId), owner, DialogProc,
                              reinterpret_cast<LPARAM>(this)) != nullptr;
}

void CDialogWindow::EndDialog(INT_PTR result) {
    if (!m_hWnd) return;
    // Stored before the window goes, so that GetResult works after a modeless dialog has closed.
    m_nResult = result;
    if (m_bModeless)
        DestroyWindow(m_hWnd);
    else
        ::EndDialog(m_hWnd, result);
}

bool CDialogWindow::OnCommand(int id, int code, HWND) {
    if (code != BN_CLICKED) return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

// kind is the offset from WM_CTLCOLORMSGBOX, just as Dispatch passes it to OnCtlColor.
HBRUSH CDialogWindow::DefaultCtlColor(HDC dc, HWND control, UINT kind) const {
    return reinterpret_cast<HBRUSH>(DefWindowProcW(
        m_hWnd, WM_CTLCOLORMSGBOX + kind, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
}

INT_PTR CDialogWindow::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    if (msg == WM_INITDIALOG) return OnInitDialog();
    if (msg == WM_COMMAND) {
        handled = OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    }
    if (IsCtlColorMessage(msg)) {
        HBRUSH brush = OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                                  msg - WM_CTLCOLORMSGBOX);
        // No brush means not handled: DialogProc then returns FALSE and the system picks the
        // colours.
        handled = brush != nullptr;
        return reinterpret_cast<INT_PTR>(brush);
    }
    INT_PTR result = 0;
    handled = OnMessage(msg, wParam, lParam, result);
    return result;
}

INT_PTR CALLBACK CDialogWindow::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CDialogWindow*>(lParam);
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        self->m_hWnd = hwnd;
    }
    auto* self = reinterpret_cast<CDialogWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (!self) return FALSE; // messages before WM_INITDIALOG
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        self->m_hWnd = nullptr;
        return FALSE;
    }
    bool handled = false;
    // Past this call only hwnd is used, not self, as a handler may have ended the dialog.
    const INT_PTR result = self->Dispatch(msg, wParam, lParam, handled);
    if (!handled) return FALSE;
    if (ReturnsResultDirectly(msg)) return result;
    // Written last, because messages nested inside the handler may have set the same slot.
    SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
    return TRUE;
}

} // namespace kesvo::win32
