// The help page, built into the program as a resource so that the program stays one
// file: written out for the browser when help is asked for.
#pragma once

#include <string>
#include <string_view>

namespace kesvo::win32 {

// The page's bytes from the program's resources; empty when it has none.
std::string_view HelpPageResource();
// Writes the page to the user's temporary folder and returns the file's path; empty when
// that fails.
std::wstring WriteHelpPage();

} // namespace kesvo::win32
