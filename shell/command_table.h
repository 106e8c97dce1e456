// The main window's command table: each button and menu id with its handler. Toolkit-free
// and shared by both window layers; Dlg is that layer's CCalcDlg, which has the engine's
// handlers (from CCalcEngine) and the window's own OnAbout and OnHomePage.
// IDOK ("OFF"), IDCANCEL and ID_HELP are not here: they take the standard handling.
#pragma once

#include "resource.h"

namespace kesvo {

template <class Dlg> struct CommandEntry {
    int id;
    void (Dlg::*handler)();
};

template <class Dlg>
inline constexpr CommandEntry<Dlg> kCommandTable[] = {
    {IDC_DIGIT_0, &Dlg::OnDigit0},
    {IDC_DIGIT_1, &Dlg::OnDigit1},
    {IDC_DIGIT_2, &Dlg::OnDigit2},
    {IDC_DIGIT_3, &Dlg::OnDigit3},
    {IDC_DIGIT_4, &Dlg::OnDigit4},
    {IDC_DIGIT_5, &Dlg::OnDigit5},
    {IDC_DIGIT_6, &Dlg::OnDigit6},
    {IDC_DIGIT_7, &Dlg::OnDigit7},
    {IDC_DIGIT_8, &Dlg::OnDigit8},
    {IDC_DIGIT_9, &Dlg::OnDigit9},
    {IDC_POINT, &Dlg::OnPoint},
    {IDC_EXP, &Dlg::OnExp},
    {IDC_SIGN, &Dlg::OnSign},
    {IDC_ALL_CLEAR, &Dlg::OnAllClear},
    {IDC_CLEAR, &Dlg::OnClear},
    {IDC_ADD, &Dlg::OnAdd},
    {IDC_SUB, &Dlg::OnSub},
    {IDC_MUL, &Dlg::OnMul},
    {IDC_DIV, &Dlg::OnDiv},
    {IDC_EQUAL, &Dlg::OnEqual},
    {IDC_PERCENT, &Dlg::OnPercent},
    {IDC_SQRT, &Dlg::OnSqrt},
    {IDC_MEM_CLEAR, &Dlg::OnMemClear},
    {IDC_MEM_RECALL, &Dlg::OnMemRecall},
    {IDC_MEM_SUB, &Dlg::OnMemSub},
    {IDC_MEM_ADD, &Dlg::OnMemAdd},
    {IDC_UNIT_PA, &Dlg::OnUnitPa},
    {IDC_UNIT_MBAR, &Dlg::OnUnitMbar},
    {IDC_UNIT_TORR, &Dlg::OnUnitTorr},
    {IDC_UNIT_ATM, &Dlg::OnUnitAtm},
    {IDM_ABOUTBOX, &Dlg::OnAbout},
    {ID_HOMEPAGE, &Dlg::OnHomePage},
};

// Runs the handler of a command with notification code 0 (a click or a menu choice).
// Returns false when the table does not name the id or the code is another one.
template <class Dlg> bool RunCommand(Dlg& dlg, int id, int notifyCode) {
    if (notifyCode != 0) return false;
    for (const CommandEntry<Dlg>& c : kCommandTable<Dlg>)
        if (c.id == id) {
            (dlg.*c.handler)();
            return true;
        }
    return false;
}

} // namespace kesvo
