#include "calc_dlg.h"

#include "about_dlg.h"
#include "calc_app.h"
#include "clipboard_keys.h"
#include "command_table.h"
#include "key_table.h"
#include "legible_text.h"
#include "resource.h"
#include "resources.h"
#include "wide_text.h"

#include <imm.h>

#include <array>
#include <optional>

namespace kesvo::win32 {

namespace {

constexpr UINT kGreyByPosition = MF_BYPOSITION | MF_GRAYED;
// Restore, Size and Maximize on the standard window menu.
constexpr std::array<UINT, 3> kGreyedSystemMenuPositions{0, 2, 4};

std::wstring LoadText(UINT id) {
    const wchar_t* text = nullptr;
    // With a zero buffer size LoadStringW hands out a pointer to the resource itself.
    const int n = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 && text ? std::wstring(text, static_cast<std::size_t>(n)) : std::wstring();
}

// The modifier keys held, as the clipboard keys compare them.
unsigned HeldModifiers() {
    struct Row {
        int vk;
        unsigned held;
    };
    static constexpr Row kRows[] = {{VK_SHIFT, mod::Shift},
                                    {VK_CONTROL, mod::Ctrl},
                                    {VK_MENU, mod::Alt},
                                    {VK_LWIN, mod::Meta},
                                    {VK_RWIN, mod::Meta}};
    unsigned held = 0;
    for (const Row& r : kRows)
        if (GetKeyState(r.vk) < 0) held |= r.held;
    return held;
}

bool ModifierHeld() {
    return (HeldModifiers() & (mod::Shift | mod::Ctrl | mod::Alt)) != 0;
}

} // namespace

CCalcDlg::CCalcDlg(HWND parent)
    : CCalcEngine(static_cast<IWindowOps&>(*this)), CDialogWindow(IDD_MAIN),
      m_hIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME))), m_hParent(parent) {}

CCalcDlg::~CCalcDlg() {
    // Destroyed here, not in the base, so that OnDestroy still runs as this class's.
    if (m_hWnd) DestroyWindow(m_hWnd);
}

INT_PTR CCalcDlg::DoModal() {
    if (!Create()) return -1;
    MSG msg;
    while (m_hWnd) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) { // WM_QUIT: close, and leave the quit for an outer loop
            EndDialog(IDCANCEL);
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ProcessMessage(msg);
    }
    if (m_hWnd) EndDialog(IDCANCEL);
    return GetResult();
}

void CCalcDlg::ProcessMessage(MSG& msg) {
    if (PreTranslateMessage(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

BOOL CCalcDlg::PreTranslateMessage(MSG& msg) {
    if (!m_hWnd || (msg.hwnd != m_hWnd && !IsChild(m_hWnd, msg.hwnd))) return FALSE;
    if (msg.message == WM_KEYDOWN) {
        const int vk = static_cast<int>(msg.wParam);
        if (const std::optional<ClipboardAction> action = FindClipboardKey(vk, HeldModifiers())) {
            m_clipboard.Run(*action);
            return TRUE;
        }
        if (RunKey(*this, vk)) return TRUE;
    }
    return IsDialogMessageW(m_hWnd, &msg);
}

BOOL CCalcDlg::OnInitDialog() {
    CDialogWindow::OnInitDialog();

    if (HMENU sys = GetSystemMenu(m_hWnd, FALSE)) {
        const std::wstring about = LoadText(IDS_ABOUTBOX);
        if (!about.empty()) {
            AppendMenuW(sys, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(sys, MF_STRING, IDM_ABOUTBOX, about.c_str());
        }
    }
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    if (HMENU sys = GetSystemMenu(m_hWnd, FALSE))
        for (UINT position : kGreyedSystemMenuPositions) EnableMenuItem(sys, position, kGreyByPosition);

    // No input method for the window or its controls: with a Japanese IME switched on, a
    // key would otherwise reach the key table as VK_PROCESSKEY and go into a composition.
    ImmAssociateContextEx(m_hWnd, nullptr, IACE_CHILDREN);
    m_clipboard.Attach();
    m_toolTips.Create(*this);
    m_captionFit.Apply(m_hWnd);
    SetDisplayFont(res::kMainDialog.fontFace);
    InitCalculatorState();
    return TRUE;
}

bool CCalcDlg::OnCommand(int id, int code, HWND control) {
    if (RunCommand(*this, id, code)) return true;
    if (id == ID_HELP && code == 0) {
        theApp.OnHelp();
        return true;
    }
    return CDialogWindow::OnCommand(id, code, control);
}

HBRUSH CCalcDlg::OnCtlColor(HDC dc, HWND control, UINT kind) {
    // A read-only edit asks with WM_CTLCOLORSTATIC and gets the face colour as its field, a
    // writable one the window colour: the blue is measured against whichever was set.
    HBRUSH brush = DefaultCtlColor(dc, control, kind);
    if (GetDlgCtrlID(control) == IDC_DISPLAY) SetLegibleBlueText(dc);
    return brush;
}

bool CCalcDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (msg) {
    case WM_SYSCOMMAND:
        return OnSysCommand(static_cast<UINT>(wParam), lParam);
    case WM_PAINT:
        return OnPaint();
    case WM_QUERYDRAGICON:
        result = reinterpret_cast<INT_PTR>(OnQueryDragIcon());
        return true;
    case WM_CONTEXTMENU:
        return m_clipboard.ShowContextMenu(reinterpret_cast<HWND>(wParam), lParam);
    case WM_DESTROY:
        OnDestroy();
        return false; // the dialog's own handling goes on
    case WM_HELP:
        // F1 arrives as a help request; with no modifier held it is the help command.
        if (ModifierHeld()) return false;
        theApp.OnHelp();
        result = TRUE;
        return true;
    default:
        return false;
    }
}

bool CCalcDlg::OnSysCommand(UINT command, LPARAM) {
    if ((command & 0xFFF0) != IDM_ABOUTBOX) return false;
    OnAbout();
    return true;
}

POINT CCalcDlg::IconOrigin(int clientWidth, int clientHeight, int iconWidth, int iconHeight) {
    return {(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}

bool CCalcDlg::OnPaint() {
    if (!IsIconic(m_hWnd)) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(m_hWnd, &client);
    const POINT at = IconOrigin(client.right - client.left, client.bottom - client.top,
                                GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    DrawIcon(dc, at.x, at.y, m_hIcon);
    EndPaint(m_hWnd, &ps);
    return true;
}

void CCalcDlg::OnDestroy() {
    if (m_fontDisplay) DeleteObject(m_fontDisplay);
    m_fontDisplay = nullptr;
    m_captionFit.Release();
}

void CCalcDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal(m_hWnd);
}

void CCalcDlg::OnHomePage() {
    OpenHomePage();
}

// ---- Window operations ------------------------------------------------------------------

std::string CCalcDlg::ReadDisplay() const {
    HWND display = Item(IDC_DISPLAY);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(display)) + 1, L'\0');
    const int n = GetWindowTextW(display, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return Narrow(text);
}

void CCalcDlg::WriteDisplay(std::string_view text) {
    SetWindowTextW(Item(IDC_DISPLAY), Widen(text).c_str());
}

void CCalcDlg::WriteMemoryDisplay(std::string_view text) {
    SetWindowTextW(Item(IDC_MEMORY_DISPLAY), Widen(text).c_str());
}

int CCalcDlg::AppendTapeLine(std::string_view line) {
    const std::wstring text = Widen(line);
    return static_cast<int>(
        SendMessageW(Item(IDC_TAPE), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

int CCalcDlg::DropOldestTapeLine() {
    return static_cast<int>(SendMessageW(Item(IDC_TAPE), LB_DELETESTRING, 0, 0));
}

void CCalcDlg::ShowTapeLine(int index) {
    // Scrolled by the top index, not by selecting the line: the tape's lines cannot be
    // selected, and a list box without selection does not scroll to a "current" line.
    HWND tape = Item(IDC_TAPE);
    RECT client;
    GetClientRect(tape, &client);
    const int lineHeight = static_cast<int>(SendMessageW(tape, LB_GETITEMHEIGHT, 0, 0));
    const int visible = lineHeight > 0 ? (client.bottom - client.top) / lineHeight : 1;
    const int top = static_cast<int>(SendMessageW(tape, LB_GETTOPINDEX, 0, 0));
    if (index < top)
        SendMessageW(tape, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    else if (visible > 0 && index >= top + visible)
        SendMessageW(tape, LB_SETTOPINDEX, static_cast<WPARAM>(index - visible + 1), 0);
}

void CCalcDlg::SetUnitButton(int id, bool checked) {
    SendMessageW(Item(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CCalcDlg::SetDisplayFont(std::string_view faceName) {
    HFONT font = CreateFontW(0, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             Widen(faceName).c_str());
    if (!font) return; // the display keeps the font it has
    SendMessageW(Item(IDC_DISPLAY), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (m_fontDisplay) DeleteObject(m_fontDisplay);
    m_fontDisplay = font;
}

} // namespace kesvo::win32
