// Typing a pasted number through the command table, as its keys would. Toolkit-free, over
// either window's CCalcDlg.
#pragma once

#include "command_table.h"
#include "paste_text.h"
#include "resource.h"

#include <string_view>

namespace kesvo {

// "C" first, so that the number replaces the one on display while the pending operation
// stays. Returns whether the text was taken; a text that the keys could not have typed,
// or any text while an error is shown, is refused and changes nothing.
template <class Dlg> bool PasteNumber(Dlg& dlg, std::string_view text) {
    if (dlg.m_bError) return false; // as typed keys are: only "C" or "AC" leave an error
    const std::optional<std::vector<int>> commands = PasteCommands(text);
    if (!commands) return false;
    RunCommand(dlg, IDC_CLEAR, 0);
    for (int id : *commands) RunCommand(dlg, id, 0);
    return true;
}

} // namespace kesvo
