// The groups of checks of the window test, and what they share.
#pragma once

#include "resources.h"

#include <windows.h>

#include <string>

namespace kesvo::win32::test {

void RunResourceChecks();
void RunWindowChecks();
void RunThemeChecks();
void RunRoutingChecks();
void RunClipboardChecks();
void RunProgramChecks();
// When this program was started as the test browser: notes the page it was given and
// returns true, and nothing else runs.
bool RunFakeBrowser();

// The window class that a control kind of the templates creates.
const wchar_t* ExpectedClassName(res::ControlKind kind);
// Checks a menu bar, popup by popup and item by item, against the menu table.
void CheckMenuAgainstTable(HMENU bar, const std::string& where);

} // namespace kesvo::win32::test
