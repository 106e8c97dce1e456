// The program icon IDR_MAINFRAME (16 × 16 and 32 × 32, 16 colours), built into the program.
#pragma once

#include <QIcon>

namespace kesvo {

// Empty when the icon files were not there at build time.
QIcon ProgramIcon();

} // namespace kesvo
