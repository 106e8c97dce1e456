// The live windows against their templates: the calculator window as it stands after
// start-up (place, size, every control's class, text, rectangle and style, menu bar,
// fonts, icons, system menu, colours, painting while minimised, clean-up) and the about
// box (layout, centring, its owner, the blue address and its click).
#include "checks.h"
#include "test_support.h"

#include "about_dlg.h"
#include "calc_dlg.h"
#include "caption_fit.h"
#include "kesvo_config.h"
#include "resource.h"
#include "wide_text.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kesvo::win32::test {

namespace {

using res::ControlKind;
using res::ControlTemplate;
using res::DialogTemplate;

// What the dialog manager and the controls change in a template's styles, allowed when
// live styles are compared: bits that may appear and bits that may go.
struct StyleAllowance {
    // Bits in added and exAdded may be present though the template lacks them; bits in removed and
    // exRemoved may be missing though it has them. Neither is required, so a window that matches
    // its template exactly passes too.
    DWORD added = 0, removed = 0, exAdded = 0, exRemoved = 0;
};

// Builds the allowance from the template's kind and style, not from the live window, so an
// unexpected live bit cannot excuse itself.
StyleAllowance ControlAllowance(ControlKind kind, DWORD style) {
    StyleAllowance a;
    a.exAdded = WS_EX_NOPARENTNOTIFY;
    // In a 4.0 dialog the border of an edit or a list box becomes a sunken client edge.
    if ((kind == ControlKind::EDIT || kind == ControlKind::LISTBOX) && (style & WS_BORDER)) {
        // The two changes are allowed independently. An edit without WS_BORDER in its template
        // gets neither, so a client edge on it counts as a difference unless the template asks for
        // one.
        a.removed |= WS_BORDER;
        a.exAdded |= WS_EX_CLIENTEDGE;
    }
    // The checked radio button of a group becomes its tab stop.
    if (kind == ControlKind::RADIO) a.added |= WS_TABSTOP;
    return a;
}

// The window itself gains the 3-D look, clipping of its siblings and the frame bits that
// its modal frame and caption stand for.
constexpr StyleAllowance kDialogAllowance{DS_3DLOOK | WS_CLIPSIBLINGS, 0,
                                          WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT, 0};

// Tests both directions. With want 0x50800000, live 0x50010000, added 0x00010000 and removed
// 0x00800000, the extra bit and the missing bit are both masked away and the result is true; with
// removed 0, the missing 0x00800000 makes it false.
bool WithinAllowance(DWORD live, DWORD want, DWORD added, DWORD removed) {
    return (live & ~want & ~added) == 0 && (want & ~live & ~removed) == 0;
}

std::string Hex(DWORD v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(v));
    return text;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Expects right and bottom to hold a width and a height, as MapTemplateRect and RectIn return
// them: {7, 7, 50, 14} prints as "7,7 50x14".
std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "x" +
           std::to_string(r.bottom);
}

void CheckWindowStyles(HWND hwnd, DWORD style, DWORD exStyle, const StyleAllowance& a,
                       const std::string& what) {
    const auto live = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    const auto liveEx = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    Check(WithinAllowance(live, style, a.added, a.removed) &&
              WithinAllowance(liveEx, exStyle, a.exAdded, a.exRemoved),
          what + ": styles " + Hex(live) + "/" + Hex(liveEx) + " from " + Hex(style) + "/" + Hex(exStyle));
}

// Every child in z-order against the template's rows: id, class, text, place and styles.
void CheckLiveControls(HWND dlg, const DialogTemplate& tmpl, const std::string& where) {
    // The dialog manager creates controls in template order and each new one goes below its
    // siblings, so walking down from the topmost child meets them in the order of the rows. A
    // changed z-order would shift the comparisons after it.
    HWND child = GetWindow(dlg, GW_CHILD);
    std::size_t i = 0;
    for (; child && i < tmpl.controls.size(); child = GetWindow(child, GW_HWNDNEXT), ++i) {
        const ControlTemplate& row = tmpl.controls[i];
        const std::string what =
            where + " control #" + std::to_string(i + 1) + " (id " + std::to_string(row.id) + ")";
        // Template ids are 16 bits wide, so an id of -1 can come back as 65535. Masking both sides
        // turns either form into 0xFFFF.
        const bool idOk = (GetDlgCtrlID(child) & 0xFFFF) == (row.id & 0xFFFF);
        // Window class names are case-insensitive, so "Button" and "BUTTON" name the same class.
        const bool classOk = _wcsicmp(ClassName(child).c_str(), ExpectedClassName(row.kind)) == 0;
        bool textOk = true;
        // An icon control has to hold an image, whichever it is. Edits and list boxes are left out
        // because their content is run-time state, which the start-state check covers for the main
        // window.
        if (row.kind == ControlKind::ICON)
            textOk = SendMessageW(child, STM_GETICON, 0, 0) != 0;
        else if (row.kind != ControlKind::EDIT && row.kind != ControlKind::LISTBOX)
            textOk = WindowText(child) == Widen(row.text);
        Check(idOk && classOk && textOk, what + ": id, class and text");

        const RECT want = MapTemplateRect(dlg, row.x, row.y, row.w, row.h);
        RECT got = RectIn(child, dlg);
        // An icon static takes the size of its icon; only its place is the template's.
        if (row.kind == ControlKind::ICON) got.right = want.right, got.bottom = want.bottom;
        Check(SameRect(got, want), what + ": at " + RectText(got) + ", template " + RectText(want));
        CheckWindowStyles(child, row.style, row.exStyle, ControlAllowance(row.kind, row.style), what);
    }
    // The loop stops at whichever list ends first. A missing control leaves i short of the row
    // count, and an extra one leaves child non-null, so both halves are needed.
    Check(i == tmpl.controls.size() && child == nullptr, where + ": as many controls as the template has");
}

LOGFONTW FontOf(HWND hwnd) {
    // A control without a font of its own answers WM_GETFONT with null; the structure then stays
    // all zero. Its weight 0 and character set 0 differ from FW_NORMAL and DEFAULT_CHARSET, so
    // such a control cannot pass the display font check.
    LOGFONTW lf{};
    auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    if (font) GetObjectW(font, sizeof lf, &lf);
    return lf;
}

// A control's text colour is the legible blue on its field, or exactly the system's, with
// the system's brush. (On the system's light colours the legible blue is pure blue; the
// theme checks try dark and high-contrast colours.)
void CheckColour(HWND dlg, UINT msg, int id, bool blue, const std::string& what) {
    HWND control = GetDlgItem(dlg, id);
    // The same message is answered twice, by the dialog and by the default handling, each time on
    // a fresh DC. The second answer is the reference, so no system colour or brush is hard-coded
    // here.
    const ColourResult mine = AskColour(dlg, msg, control, false);
    const ColourResult system = AskColour(dlg, msg, control, true);
    Check(mine.brush == system.brush && mine.text == (blue ? RGB(0, 0, 255) : system.text), what);
}

// Expects a window that has been created and pumped but not used yet, since it compares the
// displays, the unit buttons and the tape with their start state. It only reads from the window,
// so the checks that follow find that state unchanged.
void CheckMainWindow(CCalcDlg& dlg) {
    HWND hwnd = dlg.GetSafeHwnd();
    const DialogTemplate& tmpl = res::kMainDialog;
    RECT window;
    GetWindowRect(hwnd, &window);
    RECT client;
    GetClientRect(hwnd, &client);
    // The template gives the client size in dialog units, without frame and caption, so it is
    // compared with the client rectangle. Mapping goes through the live dialog because the units
    // depend on its font.
    const RECT size = MapTemplateRect(hwnd, 0, 0, tmpl.w, tmpl.h);
    Check(window.left == 0 && window.top == 0 && client.right == size.right && client.bottom == size.bottom &&
              IsWindowVisible(hwnd),
          "main window: visible at the top-left corner with the template's client size");
    Check(WindowText(hwnd) == Widen(tmpl.caption), "main window: caption");
    CheckWindowStyles(hwnd, tmpl.style, tmpl.exStyle, kDialogAllowance, "main window");
    CheckLiveControls(hwnd, tmpl, "main window");
    CheckMenuAgainstTable(GetMenu(hwnd), "main window's menu bar");

    const LOGFONTW display = FontOf(GetDlgItem(hwnd, IDC_DISPLAY));
    Check(display.lfHeight == 0 && display.lfWidth == 0 && display.lfWeight == FW_NORMAL &&
              !display.lfItalic && !display.lfUnderline && !display.lfStrikeOut &&
              display.lfCharSet == DEFAULT_CHARSET &&
              display.lfPitchAndFamily == (DEFAULT_PITCH | FF_DONTCARE) &&
              std::wstring(display.lfFaceName) == Widen(tmpl.fontFace) &&
              SendMessageW(GetDlgItem(hwnd, IDC_DISPLAY), WM_GETFONT, 0, 0) ==
                  reinterpret_cast<LRESULT>(dlg.m_fontDisplay),
          "main display: its own font, the default height of the template's face");
    // Handles are compared, not font properties: an equal-looking copy set on one of these
    // controls would fail.
    const LRESULT dialogFont = SendMessageW(hwnd, WM_GETFONT, 0, 0);
    Check(dialogFont != 0 &&
              SendMessageW(GetDlgItem(hwnd, IDC_MEMORY_DISPLAY), WM_GETFONT, 0, 0) == dialogFont &&
              SendMessageW(GetDlgItem(hwnd, IDC_TAPE), WM_GETFONT, 0, 0) == dialogFont &&
              SendMessageW(GetDlgItem(hwnd, IDOK), WM_GETFONT, 0, 0) == dialogFont,
          "memory display, tape and buttons keep the template font");

    // Every caption of the static texts shows whole on its one line, as the tape heading
    // "計算履歴" must.
    for (const res::ControlTemplate& row : tmpl.controls) {
        if (row.kind != res::ControlKind::STATIC || row.text.empty()) continue;
        HWND control = nullptr;
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (WindowText(c) == Widen(row.text)) control = c;
        // A row without a matching control keeps the empty rectangle and the width -1, so the
        // check fails with a message instead of the row being passed over.
        RECT r{};
        if (control) GetClientRect(control, &r);
        const int width = control ? CaptionWidth(control) : -1;
        Check(control && width > 0 && width <= r.right, "static text \"" + std::string(row.text) +
                                                            "\" fits its control (" + std::to_string(width) +
                                                            " of " + std::to_string(r.right) + " pixels)");
    }

    const int units[] = {IDC_UNIT_PA, IDC_UNIT_MBAR, IDC_UNIT_TORR, IDC_UNIT_ATM};
    bool unitsOk = true;
    // Each button is compared with its own expected state, so a second button pushed in besides Pa
    // fails as well as Pa not being pushed in.
    for (int id : units)
        unitsOk =
            unitsOk && IsDlgButtonChecked(hwnd, id) == (id == IDC_UNIT_PA ? BST_CHECKED : BST_UNCHECKED);
    Check(WindowText(GetDlgItem(hwnd, IDC_DISPLAY)) == L"0" &&
              WindowText(GetDlgItem(hwnd, IDC_MEMORY_DISPLAY)) == L"0" && unitsOk &&
              SendMessageW(GetDlgItem(hwnd, IDC_TAPE), LB_GETCOUNT, 0, 0) == 0,
          "start state: displays 0, Pa pushed in, empty tape");

    const auto icon = reinterpret_cast<LRESULT>(dlg.m_hIcon);
    Check(icon != 0 && SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0) == icon &&
              SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0) == icon &&
              SendMessageW(hwnd, WM_QUERYDRAGICON, 0, 0) == icon,
          "program icon: big and small window icon and the drag icon");

    // FALSE returns the window's own copy of the menu, with the program's changes in it; TRUE
    // would reset it to the system's default.
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    const int count = sys ? GetMenuItemCount(sys) : 0;
    wchar_t text[128] = {};
    if (sys) GetMenuStringW(sys, static_cast<UINT>(count - 1), text, 128, MF_BYPOSITION);
    // The count test comes first so that the positions count - 1 and count - 2 exist before they
    // are queried.
    Check(count >= 2 && GetMenuItemID(sys, count - 1) == IDM_ABOUTBOX && text == LoadText(IDS_ABOUTBOX) &&
              (GetMenuState(sys, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR),
          "system menu ends with a separator and the about item");
    // Starts false for a menu of four items or fewer: the loop would never reach position 4, and
    // its missing grey state would go unnoticed.
    bool greyOk = count > 4;
    for (int pos = 0; pos < count; ++pos) {
        const bool grey = GetMenuState(sys, static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED;
        if (pos == 0 || pos == 2 || pos == 4) greyOk = greyOk && grey;
    }
    const UINT kEnabled[] = {SC_MOVE, SC_MINIMIZE, SC_CLOSE, IDM_ABOUTBOX};
    // GetMenuState returns -1 for a command the menu does not have. That value has the MF_GRAYED
    // bit set, so a missing item fails like a greyed one.
    for (UINT cmd : kEnabled) greyOk = greyOk && !(GetMenuState(sys, cmd, MF_BYCOMMAND) & MF_GRAYED);
    Check(greyOk, "system menu: positions 0, 2 and 4 greyed; move, minimise, close and about enabled");

    // A read-only edit asks for its colours with WM_CTLCOLORSTATIC, a writable one with
    // WM_CTLCOLOREDIT. Both are sent by hand, so the answer is tested without changing the edit's
    // style.
    CheckColour(hwnd, WM_CTLCOLORSTATIC, IDC_DISPLAY, true, "main display text is blue (read-only edit)");
    CheckColour(hwnd, WM_CTLCOLOREDIT, IDC_DISPLAY, true,
                "main display text is blue whatever the message kind");
    CheckColour(hwnd, WM_CTLCOLORSTATIC, IDC_MEMORY_DISPLAY, false,
                "memory display keeps the default colours");
    CheckColour(hwnd, WM_CTLCOLORBTN, IDC_DIGIT_1, false, "buttons keep the default colours");
}

void CheckIconOrigin() {
    // Client size, icon size and expected origin. The case 160 x 24 shows why rounding matters:
    // (160 - 32 + 1) / 2 = 64, and (24 - 32 + 1) / 2 = -7 / 2 = -3, where rounding down would give
    // -4.
    const struct {
        int cw, ch, iw, ih, x, y;
    } kCases[] = {
        {33, 33, 32, 32, 1, 1},   {32, 32, 32, 32, 0, 0}, {160, 24, 32, 32, 64, -3},
        {31, 30, 32, 32, 0, 0}, // (-1 + 1) / 2 and (-2 + 1) / 2: truncated toward zero
        {29, 28, 32, 32, -1, -1},
    };
    bool ok = true;
    for (const auto& c : kCases) {
        const POINT p = CCalcDlg::IconOrigin(c.cw, c.ch, c.iw, c.ih);
        ok = ok && p.x == c.x && p.y == c.y;
    }
    Check(ok, "minimised window: icon origin (client - icon + 1) / 2, truncated toward zero");
}

void CheckMinimisedAndDestroyed() {
    g_bFirstInit = 1;
    auto dlg = std::make_unique<CCalcDlg>();
    Check(dlg->Create(), "a second calculator window can be created");
    HWND hwnd = dlg->GetSafeHwnd();
    Pump(*dlg);
    ShowWindow(hwnd, SW_MINIMIZE);
    Pump(*dlg);
    // The whole window is marked for repainting and UpdateWindow sends WM_PAINT at once. A handler
    // that draws without validating, as BeginPaint does, would leave an update region for the
    // check to find.
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    Check(IsIconic(hwnd) && !GetUpdateRect(hwnd, nullptr, FALSE), "minimised window paints itself (icon)");
    ShowWindow(hwnd, SW_RESTORE);
    Pump(*dlg);
    Check(!IsIconic(hwnd), "window restores from minimised");

    // The handle is copied first because the member is expected to be null after the destruction;
    // the copy is what shows that the GDI object itself is gone.
    HFONT font = dlg->m_fontDisplay;
    Check(font && GetObjectType(font) == OBJ_FONT, "display font exists while the window does");
    // Destroys the window but not the C++ object, whose members can therefore still be read
    // afterwards.
    DestroyWindow(hwnd);
    Check(GetObjectType(font) == 0 && dlg->m_fontDisplay == nullptr && dlg->GetSafeHwnd() == nullptr,
          "destroying the window deletes the display font");
}

// ---- About box ----------------------------------------------------------------------------

void CheckAboutLayout(HWND about, HWND owner) {
    const DialogTemplate& tmpl = res::kAboutDialog;
    RECT client;
    GetClientRect(about, &client);
    const RECT size = MapTemplateRect(about, 0, 0, tmpl.w, tmpl.h);
    Check(client.right == size.right && client.bottom == size.bottom &&
              WindowText(about) == Widen(tmpl.caption),
          "about box: template's client size and caption");
    // The box is on screen when this runs, so WS_VISIBLE is added to the expected style and is
    // required, not merely allowed.
    CheckWindowStyles(about, tmpl.style | WS_VISIBLE, tmpl.exStyle, kDialogAllowance, "about box");
    CheckLiveControls(about, tmpl, "about box");
    Check(WindowText(GetDlgItem(about, IDC_HOMEPAGE_LINK)) == Widen(KESVO_HOMEPAGE_TEXT),
          "about box shows the address without the trailing /");

    RECT box, over;
    GetWindowRect(about, &box);
    GetWindowRect(owner, &over);
    // left + right is twice the centre, so no half pixel is lost to division. An owner from 0 to
    // 301 and a box from 50 to 250 give 300 - 301 = -1, which passes; one pixel to the left gives
    // -3, which fails.
    const int dx = (box.left + box.right) - (over.left + over.right);
    const int dy = (box.top + box.bottom) - (over.top + over.bottom);
    Check(std::abs(dx) <= 1 && std::abs(dy) <= 1, "about box is centred over the calculator window");
    Check(GetWindow(about, GW_OWNER) == owner && !IsWindowEnabled(owner),
          "about box: owned by and disabling the calculator");

    CheckColour(about, WM_CTLCOLORSTATIC, IDC_HOMEPAGE_LINK, true, "about box: the address is blue");
    CheckColour(about, WM_CTLCOLORSTATIC, IDOK, false, "about box: other controls keep the default colours");
}

// A click with the mouse on a control, as the control itself sees it.
void ClickControl(HWND control) {
    // Sent straight to the control, so the click needs no real cursor position and the control has
    // handled it when the call returns. The point 2,2 is in the control's client coordinates.
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

HWND FindChildByText(HWND parent, const wchar_t* text) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (WindowText(c) == text) return c;
    return nullptr;
}

// Each step acts, and the next one checks the outcome on a later tick, after messages posted by
// the click have had their turn. The steps capture locals by reference, which holds because
// RunWithSteps returns only after the modal loop has ended.
void CheckAboutBox(CCalcDlg& dlg) {
    HWND owner = dlg.GetSafeHwnd();
    HWND about = nullptr;
    int opensBefore = 0;
    const bool ran =
        RunWithSteps([&] { dlg.OnAbout(); },
                     {
                         [&] {
                             const std::vector<HWND> boxes = OwnedDialogs(owner);
                             about = boxes.size() == 1 ? boxes[0] : nullptr;
                             Check(about != nullptr, "about box opens over the calculator window");
                             if (!about) return;
                             CheckAboutLayout(about, owner);
                             // A baseline, so openings recorded earlier do not matter. The count
                             // moves only while the shell recorder is installed, so
                             // RecordShellCalls must have run before.
                             opensBefore = g_shell.openCalls;
                             ClickControl(GetDlgItem(about, IDC_HOMEPAGE_LINK));
                         },
                         [&] {
                             if (!about) return;
                             Check(g_shell.openCalls == opensBefore + 1 &&
                                       g_shell.openFile == Widen(KESVO_HOMEPAGE_URL) && IsWindow(about),
                                   "a click on the address opens the home page; the box stays open");
                             // This control is looked up by its text, the next one by its id,
                             // where GetDlgItem returns the first match. The following step
                             // expects the open count not to have moved.
                             ClickControl(FindChildByText(about, L"URL:"));
                             ClickControl(GetDlgItem(about, IDC_STATIC_NONE));
                         },
                         [&] {
                             if (!about) return;
                             Check(g_shell.openCalls == opensBefore + 1 && IsWindow(about),
                                   "a click on \"URL:\" does nothing");
                             // A digit key for the calculator, and Enter for the box.
                             PostMessageW(owner, WM_KEYDOWN, '7', 1);
                             // Posted after the digit, so the modal loop takes the digit while the
                             // box is still open and the calculator disabled. In the reverse order
                             // the digit could arrive once the calculator accepts input again.
                             PostMessageW(GetDlgItem(about, IDOK), WM_KEYDOWN, VK_RETURN, 1);
                         },
                     });
    // Both parts are needed: ran shows that no step was left over, and IsWindow that the box is
    // really gone and not just hidden.
    Check(ran && !IsWindow(about), "Enter closes the about box");
    Check(IsWindowEnabled(owner) && WindowText(GetDlgItem(owner, IDC_DISPLAY)) == L"0",
          "after the about box the calculator is enabled; the key sent meanwhile did nothing");
}

} // namespace

// The main window is checked first, while it is untouched, and then serves as the owner of the
// about box. It is destroyed before the last check creates a window of its own, so the two never
// exist together.
void RunWindowChecks() {
    g_bFirstInit = 1;
    auto dlg = std::make_unique<CCalcDlg>();
    Check(dlg->Create(), "calculator window is created from IDD_MAIN");
    // Without a window the remaining checks would work on a null handle, so the run ends here with
    // the failed creation already counted.
    if (!dlg->GetSafeHwnd()) return;
    Pump(*dlg);
    CheckMainWindow(*dlg);
    CheckAboutBox(*dlg);
    dlg.reset();
    CheckIconOrigin();
    CheckMinimisedAndDestroyed();
}

} // namespace kesvo::win32::test
