// Clicks, key-downs through the message loop, menu and system-menu commands on the real
// window, and the engine through its controls: every input is also given to an engine on
// the in-memory window, and the real displays, tape and unit buttons must show what that
// one holds.
#include "checks.h"
#include "test_support.h"

#include "calc_app.h"
#include "calc_dlg.h"
#include "command_table.h"
#include "help_page.h"
#include "kesvo_config.h"
#include "key_table.h"
#include "memory_window.h"
#include "resource.h"
#include "wide_text.h"

#include <array>
#include <memory>

namespace kesvo::win32::test {

namespace {

// The same engine on the in-memory window, with the window's own handlers doing nothing.
struct MirrorWindow {
    CMemoryWindow window;
};
// The order of the bases matters. Bases are built before members, so the window sits in a first
// base to exist by the time it is passed to CCalcEngine.
struct MirrorDlg : MirrorWindow, CCalcEngine {
    MirrorDlg() : CCalcEngine(window) {
        // The first unit starts pushed in. The positions are those of kUnitIds, so the two lists
        // must keep the same order.
        window.unitChecked = {true, false, false, false};
        InitCalculatorState();
    }
    void OnAbout() {}
    void OnHomePage() {}
};

// Indexed together with unitChecked of the in-memory window: pascal, mbar, torr, atm.
constexpr std::array<int, 4> kUnitIds{IDC_UNIT_PA, IDC_UNIT_MBAR, IDC_UNIT_TORR, IDC_UNIT_ATM};

std::wstring Text(HWND dlg, int id) {
    return WindowText(GetDlgItem(dlg, id));
}

// Compares only what a user can see: both displays, each tape line and the four unit buttons. It
// stops at the first difference and changes nothing on either side.
bool SameAsMirror(CCalcDlg& dlg, const MirrorDlg& m) {
    HWND hwnd = dlg.GetSafeHwnd();
    if (Text(hwnd, IDC_DISPLAY) != Widen(m.window.display)) return false;
    if (Text(hwnd, IDC_MEMORY_DISPLAY) != Widen(m.window.memoryDisplay)) return false;
    HWND tape = GetDlgItem(hwnd, IDC_TAPE);
    if (SendMessageW(tape, LB_GETCOUNT, 0, 0) != static_cast<LRESULT>(m.window.tape.size())) return false;
    for (std::size_t i = 0; i < m.window.tape.size(); ++i) {
        // LB_GETTEXTLEN leaves out the terminator but LB_GETTEXT writes it, hence one extra
        // character. A line of 4 characters gets a buffer of 5 and is cut back to 4 by the
        // returned length.
        std::wstring line(static_cast<std::size_t>(SendMessageW(tape, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        line.resize(static_cast<std::size_t>(
            SendMessageW(tape, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()))));
        if (line != Widen(m.window.tape[i])) return false;
    }
    for (std::size_t u = 0; u < kUnitIds.size(); ++u)
        if ((IsDlgButtonChecked(hwnd, kUnitIds[u]) == BST_CHECKED) != m.window.unitChecked[u]) return false;
    return true;
}

// A fresh calculator window, created as at start-up, and its mirror.
struct Fixture {
    // Every input method below feeds the window and then the mirror, so Same() can be asked after
    // any of them. Acting on hwnd directly bypasses the mirror, which then has to be told
    // separately or left alone on purpose.
    std::unique_ptr<CCalcDlg> dlg;
    std::unique_ptr<MirrorDlg> mirror;
    HWND hwnd = nullptr;
    Fixture() {
        dlg = StartCalcWindow();
        hwnd = dlg->GetSafeHwnd();
        mirror = std::make_unique<MirrorDlg>();
    }
    HWND Item(int id) const { return GetDlgItem(hwnd, id); }
    // BM_CLICK makes the button notify its parent as a real click does. The queue is emptied
    // before the mirror runs the same command, so that nothing is still pending when they are
    // compared.
    void Click(int id) {
        SendMessageW(Item(id), BM_CLICK, 0, 0);
        Pump(*dlg);
        RunCommand(*mirror, id, 0);
    }
    // A key-down (with its key-up) aimed at the focused control, here a digit button.
    void Key(int vk, int focus = IDC_DIGIT_5) {
        SetFocus(Item(focus));
        PressKey(*dlg, Item(focus), vk);
        RunKey(*mirror, vk);
    }
    // Zero in the high word and in lParam is how a menu choice arrives. It is posted, so it passes
    // through the message loop rather than straight into the window procedure.
    void Menu(int id) {
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        Pump(*dlg);
        RunCommand(*mirror, id, 0);
    }
    bool Same() { return SameAsMirror(*dlg, *mirror); }
};

// A file that the shell was given holds the help page as the program carries it.
bool IsHelpPage(const std::wstring& path) {
    const std::string_view page = HelpPageResource();
    // The embedded page must itself begin like HTML, so an empty resource cannot pass by matching
    // an empty file. The length test comes before the last substr, whose start would otherwise
    // wrap around.
    if (page.substr(0, 15) != "<!DOCTYPE html>" || path.size() < 5 ||
        path.substr(path.size() - 5) != L".html")
        return false;
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // One byte more than the page, so that a longer file shows: for a page of 1000 bytes, a file
    // of 1001 or more reads as 1001 and fails.
    std::string bytes(page.size() + 1, '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return read == page.size() && bytes.compare(0, read, page) == 0;
}

std::string Name(int code) {
    return std::to_string(code);
}

// One window serves the whole table, so each command meets the state left by those before it.
// Comparing after every click ties a difference to the control that caused it.
void CheckEveryCommand() {
    Fixture f;
    // Twice through the table, so that the memory and a pending operator have values.
    for (int pass = 0; pass < 2; ++pass)
        for (const CommandEntry<CCalcDlg>& c : kCommandTable<CCalcDlg>) {
            if (c.id == IDM_ABOUTBOX || c.id == ID_HOMEPAGE) continue; // no control; see the menu checks
            if (c.id == IDC_DIGIT_1) f.Click(IDC_DIGIT_7);             // give the operators operands
            f.Click(c.id);
            Check(f.Same(),
                  "click on control " + Name(c.id) + " runs its handler (pass " + Name(pass + 1) + ")");
        }
}

// A digit button has the focus throughout. A key that ran its handler and was also passed on to
// that button would enter an extra digit in the real window only, and the comparison would show
// it.
void CheckEveryKey() {
    Fixture f;
    for (int pass = 0; pass < 2; ++pass)
        for (const KeyEntry<CCalcDlg>& k : kKeyTable<CCalcDlg>) {
            f.Key(k.vk);
            Check(f.Same(), std::string("key ") + k.keyName + " runs its handler and nothing else (pass " +
                                Name(pass + 1) + ")");
        }
}

// Window and mirror run the same engine, so an error in the engine would look the same in both.
// The literal results here cover that, and each block starts with a fresh window.
void CheckScenarios() {
    {
        Fixture f;
        for (int id : {IDC_DIGIT_1, IDC_DIGIT_2, IDC_ADD, IDC_DIGIT_3, IDC_EQUAL}) f.Click(id);
        Check(Text(f.hwnd, IDC_DISPLAY) == L"15" && f.Same() &&
                  SendMessageW(f.Item(IDC_TAPE), LB_GETCOUNT, 0, 0) == 3,
              "clicks 1 2 + 3 = show 15 with three tape lines");
    }
    {
        Fixture f;
        // Enter with "OFF" (IDOK) focused: "=", and the window stays open.
        for (int vk : {int{'1'}, int{'2'}, vk::Add, int{'3'}, vk::Return}) f.Key(vk, IDOK);
        // Enter normally presses the focused button, and here that is the one that closes the
        // window. The result 15 and a living window together show that the key table took Enter
        // first.
        Check(Text(f.hwnd, IDC_DISPLAY) == L"15" && f.Same() && IsWindow(f.hwnd),
              "keys 1 2 Num+ 3 Enter show 15; Enter on the focused OFF button does not close");
        f.Key(vk::Back);
        Check(Text(f.hwnd, IDC_DISPLAY) == L"0" && f.Same(), "Backspace clears the entry");
    }
    {
        Fixture f;
        // The braces turn the characters into int, because a list in a range-based for needs
        // elements of a single type.
        for (int vk : {int{'1'}, vk::Divide, int{'0'}, vk::Return}) f.Key(vk);
        Check(Text(f.hwnd, IDC_DISPLAY) == L"ERROR" && f.dlg->ReadDisplay() == "ERROR" && f.Same(),
              "1 / 0 = shows ERROR, read back exactly");
        // One digit comes as a key and one as a click, so both ways of input are covered while the
        // error shows.
        f.Key('4');
        f.Click(IDC_DIGIT_6);
        Check(Text(f.hwnd, IDC_DISPLAY) == L"ERROR" && f.Same(), "digits are refused while ERROR shows");
        f.Key(vk::Back);
        Check(Text(f.hwnd, IDC_DISPLAY) == L"0" && f.Same(), "C ends the error");
    }
    {
        Fixture f;
        // Held down: repeated key-downs, until the digit limit refuses more.
        for (int i = 0; i < 20; ++i) f.Key('9');
        // The exact limit is not repeated here: Same() holds the window to the engine's own limit,
        // and the size only proves that some of the 20 digits were refused.
        Check(f.Same() && Text(f.hwnd, IDC_DISPLAY).size() < 20, "a held digit key stops at the digit limit");
    }
    {
        Fixture f;
        // More lines than the tape keeps: the oldest go, the newest stays in view.
        for (int i = 0; i < 150; ++i) {
            f.Key('1');
            f.Key(vk::Add);
        }
        HWND tape = f.Item(IDC_TAPE);
        const auto count = static_cast<int>(SendMessageW(tape, LB_GETCOUNT, 0, 0));
        const auto top = static_cast<int>(SendMessageW(tape, LB_GETTOPINDEX, 0, 0));
        RECT last{}, client{};
        // The rectangle is in client coordinates at the current scroll position, so lying within
        // the client area means that the last line is visible. LB_ERR as the current selection
        // means that no line is selected.
        SendMessageW(tape, LB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last));
        GetClientRect(tape, &client);
        Check(count == 101 && f.Same(), "the tape keeps its newest 101 lines");
        Check(top > 0 && last.top >= 0 && last.bottom <= client.bottom &&
                  SendMessageW(tape, LB_GETCURSEL, 0, 0) == LB_ERR,
              "the newest tape line is scrolled into view, with no selection");
    }
    {
        Fixture f;
        // Keys that the table does not name take the dialog's handling: none reaches the engine.
        for (int vk : {vk::F1, VK_F11, VK_TAB, VK_LEFT, VK_HOME, VK_END, VK_INSERT, vk::Separator, int{'A'}})
            f.Key(vk);
        Check(Text(f.hwnd, IDC_DISPLAY) == L"0" && f.Same() && IsWindow(f.hwnd),
              "unlisted keys leave the calculator alone");
        // Space presses the focused button.
        SetFocus(f.Item(IDC_DIGIT_5));
        // This does not go through Key(), which would give the mirror the Space key. The real
        // window turns Space into a press of the focused button, so the mirror gets that button's
        // command.
        PressKey(*f.dlg, f.Item(IDC_DIGIT_5), vk::Space);
        RunCommand(*f.mirror, IDC_DIGIT_5, 0);
        Check(Text(f.hwnd, IDC_DISPLAY) == L"5" && f.Same(), "Space presses the focused button");
    }
}

void CheckMenuCommands() {
    Fixture f;
    // Enters 100000, which is 1000 mbar because 1 mbar is 100 Pa.
    for (int id : {IDC_DIGIT_1, IDC_DIGIT_0, IDC_DIGIT_0, IDC_DIGIT_0, IDC_DIGIT_0, IDC_DIGIT_0}) f.Click(id);
    f.Menu(IDC_UNIT_MBAR);
    Check(Text(f.hwnd, IDC_DISPLAY) == L"1000" && f.Same(), "unit menu: 100000 Pa becomes 1000 mbar");
    for (int id : {IDC_UNIT_TORR, IDC_UNIT_ATM, IDC_UNIT_PA}) {
        f.Menu(id);
        Check(f.Same(), "unit menu item " + Name(id) + " converts and pushes in its button alone");
    }
    // Also leaves atm pushed in, which the single-button check further down relies on.
    f.Click(IDC_UNIT_ATM);
    Check(f.Same(), "the atm button does what the atm menu item does");
    // The units are in the first popup of the bar. If it is missing, the flag starts false and the
    // check fails.
    HMENU units = GetSubMenu(GetMenu(f.hwnd), 0);
    bool unchecked = units != nullptr;
    // GetMenuState returns -1 for an item that does not exist; all its bits are set, so a missing
    // unit item fails as if it were checked.
    for (int id : kUnitIds)
        unchecked = unchecked && !(GetMenuState(units, static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED);
    Check(unchecked, "the unit menu shows no check mark");

    // One unit button set through the window operation leaves the other three.
    f.dlg->SetUnitButton(IDC_UNIT_PA, true);
    // Two buttons are pushed in at once here, a state the mirror never has, so Same() cannot be
    // used until the first one is released again.
    Check(IsDlgButtonChecked(f.hwnd, IDC_UNIT_PA) == BST_CHECKED &&
              IsDlgButtonChecked(f.hwnd, IDC_UNIT_ATM) == BST_CHECKED,
          "set unit button changes that button only");
    f.dlg->SetUnitButton(IDC_UNIT_PA, false);

    // Other notification codes of a control run nothing.
    SendMessageW(f.hwnd, WM_COMMAND, MAKEWPARAM(IDC_DIGIT_1, BN_DOUBLECLICKED),
                 reinterpret_cast<LPARAM>(f.Item(IDC_DIGIT_1)));
    // The message went to the real window only. Had it run the digit handler, the display would
    // now differ from the mirror's.
    Check(f.Same(), "a notification other than a click runs no handler");

    // The counts in g_shell carry over from one check to the next, so they are compared with a
    // value taken just before the action.
    const int helpBefore = g_shell.openCalls;
    f.Menu(ID_HELP);
    Check(g_shell.openCalls == helpBefore + 1 && IsHelpPage(g_shell.openFile) && !g_shell.verbGiven &&
              !g_shell.paramsGiven && g_shell.openShow == SW_SHOWNORMAL,
          "Help menu item hands the help page to the browser through the shell");
    // Sent straight to the window, in the form Windows uses when F1 is pressed; the keyboard check
    // presses the key itself.
    HELPINFO info{};
    info.cbSize = sizeof info;
    SendMessageW(f.hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    Check(g_shell.openCalls == helpBefore + 2 && IsHelpPage(g_shell.openFile),
          "a help request (F1) is the help command");

    const int opensBefore = g_shell.openCalls;
    f.Menu(ID_HOMEPAGE);
    Check(g_shell.openCalls == opensBefore + 1 && g_shell.openFile == Widen(KESVO_HOMEPAGE_URL) &&
              g_shell.openOwner == nullptr && !g_shell.verbGiven && !g_shell.paramsGiven &&
              !g_shell.dirGiven && g_shell.openShow == SW_SHOWNORMAL,
          "home-page menu item opens the address with its trailing / through the shell");
    Check(f.Same(), "help and home page leave the calculator as it was");

    // The about box, from the Help menu and from the system menu (low four bits ignored).
    const struct {
        // Windows uses the low four bits of a system command itself, so 16 neighbouring values
        // mean the same command. With an id of 0x0010, for instance, 0x001F still counts as it,
        // while 0x000F and 0x0020 do not.
        UINT msg;
        WPARAM wParam;
        bool opens;
    } kAboutCases[] = {
        {WM_COMMAND, MAKEWPARAM(IDM_ABOUTBOX, 0), true}, {WM_SYSCOMMAND, IDM_ABOUTBOX, true},
        {WM_SYSCOMMAND, IDM_ABOUTBOX + 15, true},        {WM_SYSCOMMAND, IDM_ABOUTBOX - 1, false},
        {WM_SYSCOMMAND, IDM_ABOUTBOX + 16, false},
    };
    for (const auto& c : kAboutCases) {
        bool found = false;
        // The send does not return while a modal box is open, so the box has to be examined and
        // closed from a step. For the cases that open nothing, the step is expected not to run.
        const bool stepRan = RunWithSteps(
            [&] { SendMessageW(f.hwnd, c.msg, c.wParam, 0); }, {[&] {
                const std::vector<HWND> boxes = OwnedDialogs(f.hwnd);
                // Exactly one owned dialog with the right caption is accepted.
                found = boxes.size() == 1 && WindowText(boxes[0]) == Widen(res::kAboutDialog.caption);
                // Esc closes it.
                if (found) PostMessageW(GetDlgItem(boxes[0], IDOK), WM_KEYDOWN, VK_ESCAPE, 1);
            }});
        // A modal box disables its owner while it is open, so the calculator must be enabled again
        // and own no dialog afterwards.
        Check(stepRan == c.opens && found == c.opens && OwnedDialogs(f.hwnd).empty() &&
                  IsWindowEnabled(f.hwnd),
              (c.msg == WM_COMMAND ? std::string("Help menu about item")
                                   : "system command " + Name(static_cast<int>(c.wParam))) +
                  (c.opens ? " opens the about box (closed by Esc)" : " does not open the about box"));
    }
    f.Key('3');
    Check(f.Same(), "keys work again after the about box closed");
}

// Real keyboard input through the system's queue: Shift does not matter, F1 asks for help.
void CheckKeyboardInput() {
    Fixture f;
    // Injected keys go to whichever window is in the foreground, so the calculator has to be there
    // before anything is typed.
    SetForegroundWindow(f.hwnd);
    SetFocus(f.Item(IDC_DIGIT_5));
    const int helpBefore = g_shell.openCalls;
    // Shift is held around the 8 and released before F1, so that no key stays down for the checks
    // that follow.
    const bool sent = TypeKeys(
        {{VK_SHIFT, false}, {'8', false}, {'8', true}, {VK_SHIFT, true}, {VK_F1, false}, {VK_F1, true}});
    // Injected input arrives a little later than the call that sends it, so the queue is emptied
    // several times, over at least 50 ms.
    for (int i = 0; i < 5; ++i) {
        Sleep(10);
        Pump(*f.dlg);
    }
    // The mirror gets the plain key, without Shift, because the real window is expected to ignore
    // it.
    RunKey(*f.mirror, '8');
    Check(sent && Text(f.hwnd, IDC_DISPLAY) == L"8" && f.Same(), "Shift+8 from the keyboard types 8");
    Check(g_shell.openCalls == helpBefore + 1 && IsHelpPage(g_shell.openFile),
          "F1 from the keyboard hands the help page to the browser");
}

// The calculator run as the program runs it, each way of closing it giving its result.
void CheckRunAndClose() {
    // The ways to close, each a function without captures so that it fits a plain pointer, with
    // the result the dialog must return. Only OFF gives IDOK.
    const struct {
        const char* how;
        void (*close)(HWND);
        INT_PTR result;
    } kCases[] = {
        {"OFF", [](HWND w) { SendMessageW(GetDlgItem(w, IDOK), BM_CLICK, 0, 0); }, IDOK},
        {"Esc", [](HWND w) { PostMessageW(GetDlgItem(w, IDC_DIGIT_1), WM_KEYDOWN, VK_ESCAPE, 1); }, IDCANCEL},
        {"the system menu's Close", [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
        {"the close box (WM_CLOSE)", [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }, IDCANCEL},
        {"Alt+F4 from the keyboard",
         [](HWND w) {
             SetForegroundWindow(w);
             TypeKeys({{VK_MENU, false}, {VK_F4, false}, {VK_F4, true}, {VK_MENU, true}});
         },
         IDCANCEL},
        {"Esc from the keyboard",
         [](HWND w) {
             // Typed keys need the foreground and the focus first; the posted Esc above names its
             // target control and needs neither.
             SetForegroundWindow(w);
             SetFocus(GetDlgItem(w, IDC_DIGIT_1));
             TypeKeys({{VK_ESCAPE, false}, {VK_ESCAPE, true}});
         },
         IDCANCEL},
    };
    for (const auto& c : kCases) {
        // This flag is global and outlives each dialog, so it is set before every run to let all
        // of them start alike.
        g_bFirstInit = 1;
        CCalcDlg dlg;
        INT_PTR result = 0;
        // DoModal does not return until the window closes, so the work is done in two steps. The
        // first presses Enter on OFF, the second finds the window still there and closes it in the
        // way under test.
        const bool ran = RunWithSteps(
            [&] { result = dlg.DoModal(); },
            {[&] { PostMessageW(GetDlgItem(dlg.GetSafeHwnd(), IDOK), WM_KEYDOWN, VK_RETURN, 1); },
             [&] {
                 Check(IsWindow(dlg.GetSafeHwnd()), "Enter does not end the run");
                 c.close(dlg.GetSafeHwnd());
             }});
        // The dialog object outlives its window, and an empty handle shows that the window was
        // destroyed and detached.
        Check(ran && result == c.result && dlg.GetSafeHwnd() == nullptr,
              std::string(c.how) + " ends the run with " + (c.result == IDOK ? "IDOK" : "IDCANCEL"));
    }

    g_bFirstInit = 1;
    // Starts as TRUE, so that the FALSE checked below can only have come from InitInstance.
    BOOL init = TRUE;
    bool mainSeen = false;
    const bool ran =
        RunWithSteps([&] { init = theApp.InitInstance(); }, {[&] {
                         // The main window pointer is valid only while the calculator runs, so it
                         // is read inside the step; after the run it must be null again.
                         HWND w = theApp.m_pMainWnd ? theApp.m_pMainWnd->GetSafeHwnd() : nullptr;
                         mainSeen = w && IsWindowVisible(w) && WindowText(GetDlgItem(w, IDC_DISPLAY)) == L"0";
                         if (w) SendMessageW(GetDlgItem(w, IDOK), BM_CLICK, 0, 0);
                     }});
    Check(ran && mainSeen && init == FALSE && theApp.m_pMainWnd == nullptr,
          "InitInstance shows the calculator as the main window, runs it until OFF, returns FALSE");
}

} // namespace

// Each check creates its own calculator windows, so none depends on the display, tape or units
// that another one left.
void RunRoutingChecks() {
    CheckEveryCommand();
    CheckEveryKey();
    CheckScenarios();
    CheckMenuCommands();
    CheckKeyboardInput();
    CheckRunAndClose();
}

} // namespace kesvo::win32::test
