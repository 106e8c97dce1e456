// Pasting a number: the text from the clipboard turned into the button presses that type
// it. Toolkit-free; both windows paste through it (see paste_number.h).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace kesvo {

// The command ids (IDC_DIGIT_0 ... IDC_SIGN) that type the number in a UTF-8 text, to be
// run one by one through the command table, or nothing when the keys could not have typed
// it. Accepted: surrounding white space; an optional "-"; at most ten mantissa digits
// with at most one point, grouped by "," or thin spaces in threes or not at all; then
// optionally "e" or "E", an optional sign and one to three digits. Full-width digits,
// signs, point and "e" count as their ASCII forms, and so does the minus sign U+2212.
// The presses type the number into a fresh entry: a display of "0" or a result.
std::optional<std::vector<int>> PasteCommands(std::string_view text);

} // namespace kesvo
