// The two addresses that Kesvo hands to the desktop's URL handler: the maker's home page
// (a build setting) and the help page that ships with the program. Nothing else is ever
// opened. Failures are silent.
#pragma once

#include <QString>

namespace kesvo {

// Opens the home page, with its trailing "/", in the user's web browser.
void OpenHomePage();

// The installed help page, or in the build tree the one in the sources; empty when
// neither is there.
QString HelpPagePath();

// Opens the help page; does nothing when it is missing.
void OpenHelpPage();

} // namespace kesvo
