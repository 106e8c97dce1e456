/*
 * Converts Windows colours to the shared Rgb and back, so that LegibleBlue can choose a device
 * context's text colour.
 */
#include "legible_text.h"

#include "colour_contrast.h"

namespace kesvo::win32 {

COLORREF LegibleBlueOn(COLORREF field) {
    const Rgb c = LegibleBlue({GetRValue(field), GetGValue(field), GetBValue(field)});
    return RGB(c.red, c.green, c.blue);
}

void SetLegibleBlueText(HDC dc) {
    SetTextColor(dc, LegibleBlueOn(GetBkColor(dc)));
}

} // namespace kesvo::win32
