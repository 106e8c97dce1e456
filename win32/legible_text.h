// The shared contrast measures on Windows colours.
#pragma once

#include <windows.h>

namespace kesvo::win32 {

// Pure blue where it reads on the field; else the nearest legible shade of blue.
COLORREF LegibleBlueOn(COLORREF field);

// Sets a legible blue as dc's text colour against the field colour that dc paints under
// the text (the one the system's WM_CTLCOLOR* handling has just set).
void SetLegibleBlueText(HDC dc);

} // namespace kesvo::win32
