// Copy and paste on the real window: the keys from the keyboard, the shared paste rules,
// the context menus in place of the edit controls' own, and the buttons' tooltips.
#include "checks.h"
#include "test_support.h"

#include "calc_dlg.h"
#include "clipboard_keys.h"
#include "clipboard_text.h"
#include "command_keys.h"
#include "command_table.h"
#include "resource.h"
#include "wide_text.h"

#include <commctrl.h>

#include <memory>

namespace kesvo::win32::test {

namespace {

// A fresh calculator for each case, so that digits, a pending operation or an error from one case
// cannot reach the next. dlg owns it until the end of the scope.
struct Window {
    std::unique_ptr<CCalcDlg> dlg;
    HWND hwnd = nullptr;
    Window() {
        dlg = StartCalcWindow();
        hwnd = dlg->GetSafeHwnd();
        // Typed keys go to the foreground window's focus. A digit button takes it rather than a
        // display, whose edit control has copy and paste keys of its own.
        SetForegroundWindow(hwnd);
        SetFocus(GetDlgItem(hwnd, IDC_DIGIT_5));
    }
    // Runs the commands directly, so that setting up a case does not depend on the keyboard.
    void Press(std::initializer_list<int> ids) {
        for (int id : ids) RunCommand(*dlg, id, 0);
    }
    // Keys through the system's input queue, then the loop.
    bool Type(std::initializer_list<std::pair<WORD, bool>> keys) {
        const bool sent = TypeKeys(keys);
        // Input arrives some time after it is sent: five rounds of waiting 10 ms and pumping give
        // it about 50 ms to come through.
        for (int i = 0; i < 5; ++i) {
            Sleep(10);
            Pump(*dlg);
        }
        return sent;
    }
    bool Chord(WORD modifier, WORD key) {
        // The flag is true for a key's release. The modifier goes down first and up last, so it is
        // held throughout the key's stroke.
        return Type({{modifier, false}, {key, false}, {key, true}, {modifier, true}});
    }
    std::wstring Display() const { return WindowText(GetDlgItem(hwnd, IDC_DISPLAY)); }
};

std::wstring Clipboard() {
    // The marker keeps a clipboard without text from passing for one that holds an empty text.
    return GetClipboardText(nullptr).value_or(L"<none>");
}

void CheckCopyKeys() {
    const struct {
        const char* how;
        WORD modifier, key;
    } kCases[] = {{"Ctrl+C", VK_CONTROL, 'C'}, {"Ctrl+Insert", VK_CONTROL, VK_INSERT}};
    for (const auto& c : kCases) {
        Window w;
        w.Press({IDC_DIGIT_1, IDC_DIGIT_2, IDC_POINT, IDC_DIGIT_5});
        // Both cases expect 12.5, so without this the second could pass on what the first left
        // behind.
        SetClipboardText(nullptr, L"before");
        const bool sent = w.Chord(c.modifier, c.key);
        Check(sent && Clipboard() == L"12.5" && w.Display() == L"12.5",
              std::string(c.how) + " from the keyboard copies the display as shown");
    }
    Window w;
    w.Press({IDC_DIGIT_7});
    SetClipboardText(nullptr, L"before");
    // Neither stroke may replace the marker, and the display must still show 7, so the key must
    // not act on the calculator either.
    w.Type({{'C', false}, {'C', true}});
    w.Chord(VK_SHIFT, 'C');
    Check(Clipboard() == L"before" && w.Display() == L"7", "C alone and Shift+C copy nothing");
}

void CheckPasteKeys() {
    // Each row gives the buttons pressed first, the clipboard's text, the keys, and the display
    // expected afterwards. A null display means that it must stay as it was, whatever the error
    // text says. The full-width minus and 3 between blanks must arrive as a plain -3.
    const struct {
        const char* what;
        std::initializer_list<int> before;
        const wchar_t* text;
        WORD modifier, key;
        const wchar_t* display;
    } kCases[] = {
        {"Ctrl+V pastes a number grouped in threes", {}, L"4,567.5", VK_CONTROL, 'V', L"4567.5"},
        {"Shift+Insert pastes, replacing the number typed",
         {IDC_DIGIT_1, IDC_DIGIT_2},
         L" －３ ",
         VK_SHIFT,
         VK_INSERT,
         L"-3"},
        {"a paste grouped other than in threes is refused",
         {IDC_DIGIT_1, IDC_DIGIT_2},
         L"1,23",
         VK_CONTROL,
         'V',
         L"12"},
        {"a paste of words is refused", {IDC_DIGIT_9}, L"nine", VK_CONTROL, 'V', L"9"},
        {"nothing is pasted while an error is shown",
         {IDC_DIGIT_1, IDC_DIV, IDC_DIGIT_0, IDC_EQUAL},
         L"5",
         VK_CONTROL,
         'V',
         nullptr},
    };
    for (const auto& c : kCases) {
        Window w;
        w.Press(c.before);
        const std::wstring before = w.Display();
        // Compared again after the keys: a paste may neither raise an error nor clear one.
        const bool error = w.dlg->m_bError != 0;
        SetClipboardText(nullptr, c.text);
        const bool sent = w.Chord(c.modifier, c.key);
        const std::wstring want = c.display ? c.display : before;
        Check(sent && w.Display() == want && (w.dlg->m_bError != 0) == error,
              std::string(c.what) + " (shows \"" + Utf8(w.Display()) + "\")");
    }
    // The pending operation stays under the pasted number.
    Window w;
    w.Press({IDC_DIGIT_1, IDC_ADD});
    SetClipboardText(nullptr, L"4,567.5");
    w.Chord(VK_CONTROL, 'V');
    w.Press({IDC_EQUAL});
    Check(w.Display() == L"4568.5", "a paste keeps the pending operation: 1 + 4,567.5 = shows 4568.5");
}

// Marks disabled items in the text, so that one comparison covers wording, order and state.
std::vector<std::wstring> Texts(const std::vector<ContextMenuItem>& items) {
    std::vector<std::wstring> texts;
    for (const ContextMenuItem& i : items) texts.push_back(Widen(i.text) + (i.enabled ? L"" : L" (off)"));
    return texts;
}

void CheckContextMenus() {
    Window w;
    CClipboardActions& actions = w.dlg->clipboard();
    HWND display = GetDlgItem(w.hwnd, IDC_DISPLAY), memory = GetDlgItem(w.hwnd, IDC_MEMORY_DISPLAY),
         tape = GetDlgItem(w.hwnd, IDC_TAPE);
    Check(Texts(actions.ContextMenuFor(display, {})) ==
              std::vector<std::wstring>{Widen(kCopyText), Widen(kPasteText)},
          "the display's menu offers copy and paste");
    Check(Texts(actions.ContextMenuFor(memory, {})) == std::vector<std::wstring>{Widen(kCopyText)},
          "the memory display's menu offers copy");
    // The point lies inside the tape, so the line item must be off for want of a line, not because
    // the point misses the control.
    Check(Texts(actions.ContextMenuFor(tape, {2, 2})) ==
              std::vector<std::wstring>{Widen(kCopyLineText) + L" (off)", Widen(kCopyAllText) + L" (off)"},
          "an empty tape's menu offers nothing to copy");
    Check(actions.ContextMenuFor(GetDlgItem(w.hwnd, IDC_DIGIT_1), {}).empty(), "a button has no menu");

    w.Press({IDC_DIGIT_2, IDC_ADD, IDC_DIGIT_3, IDC_EQUAL});
    const int lines = static_cast<int>(SendMessageW(tape, LB_GETCOUNT, 0, 0));
    RECT first{};
    SendMessageW(tape, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    // Halfway down the first line's rectangle and just inside its left edge: with a top of 0 and a
    // bottom of 16, y is 8.
    const POINT onFirst{first.left + 2, (first.top + first.bottom) / 2};
    std::vector<ContextMenuItem> items = actions.ContextMenuFor(tape, onFirst);
    Check(lines > 0 && Texts(items) == std::vector<std::wstring>{Widen(kCopyLineText), Widen(kCopyAllText)},
          "on a tape line the menu offers that line and all lines");
    std::wstring want;
    for (int i = 0; i < lines; ++i) {
        // One character more than the length, for the terminating zero; the count that LB_GETTEXT
        // returns then trims it off.
        std::wstring line(static_cast<std::size_t>(SendMessageW(tape, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        line.resize(static_cast<std::size_t>(
            SendMessageW(tape, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()))));
        if (i == 0 && items.size() == 2) {
            items[0].run();
            Check(Clipboard() == line, "copy line puts that tape line on the clipboard");
        }
        want += line + L"\r\n";
    }
    // Replaces what copy line put there. The expected text ends each line with a line break, the
    // last one too.
    if (items.size() == 2) items[1].run();
    Check(Clipboard() == want, "copy all puts every tape line on the clipboard, one a line");

    // The edit control's own menu must not come instead: a request on the display shows
    // the calculator's, which the step reads and closes.
    std::vector<std::wstring> shown;
    // The request does not return while the menu is open, because the menu runs its own message
    // loop; the reading therefore has to happen in a step during it.
    const bool ran = RunWithSteps(
        [&] { SendMessageW(display, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(display), MAKELPARAM(-1, -1)); },
        {[&] {
            // The system's window class for popup menus. If none is open, menu is null, nothing is
            // read and the check below fails.
            HWND popup = FindWindowW(L"#32768", nullptr);
            HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)) : nullptr;
            for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
                wchar_t text[64] = {};
                GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
                shown.push_back(text);
            }
            // Closes the menu with nothing chosen, which lets the blocked request return.
            EndMenu();
        }});
    Check(ran && shown == std::vector<std::wstring>{Widen(kCopyText), Widen(kPasteText)},
          "a context-menu request on the display shows the calculator's copy and paste menu");
}

void CheckToolTips() {
    Window w;
    HWND tips = w.dlg->ToolTipWindow();
    // IDOK is the counterexample: the tooltip window must not know it as a tool.
    const struct {
        int id;
        bool tipped;
    } kCases[] = {
        {IDC_SQRT, true}, {IDC_DIGIT_1, true}, {IDC_UNIT_ATM, true}, {IDC_MEM_ADD, true}, {IDOK, false}};
    for (const auto& c : kCases) {
        HWND button = GetDlgItem(w.hwnd, c.id);
        wchar_t text[128] = {};
        TTTOOLINFOW tool{};
        // The size without the structure's last, reserved member, which older common controls
        // accept too.
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = w.hwnd;
        // A tool is found by its owner window together with this id, here the button's own handle.
        tool.uId = reinterpret_cast<UINT_PTR>(button);
        tool.lpszText = text;
        // Fails for a button that was never registered, and a missing tooltip window counts as not
        // found.
        const bool found = tips && SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
        if (found) SendMessageW(tips, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
        // Derived from the button's caption and id by the shared function, so this checks that the
        // right text is attached, not its wording. Two empty texts do not pass.
        const std::wstring want = Widen(ButtonToolTip<CCalcDlg>(Utf8(WindowText(button)), c.id));
        Check(found == c.tipped && (!c.tipped || (text == want && !want.empty())),
              "button " + std::to_string(c.id) +
                  (c.tipped ? " has the tooltip \"" + Utf8(want) + "\" (shows \"" + Utf8(text) + "\")"
                            : " has no tooltip"));
    }
}

} // namespace

void RunClipboardChecks() {
    CheckCopyKeys();
    CheckPasteKeys();
    CheckContextMenus();
    CheckToolTips();
}

} // namespace kesvo::win32::test
