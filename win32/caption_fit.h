// One-line captions that the font does not fit into their control, narrowed until they do.
//
// A font mapper may make full-width characters wider than the template's font should:
// Wine gives every full-width glyph of a fixed-pitch face exactly twice the half-width
// advance, and rounds the half-width one up, so at the 13 pixels of 10 points an ideograph
// takes 14 and "計算履歴" needs 56 pixels of its 54. Such a caption would wrap and lose
// its last character; it gets the same face, a little narrower, instead.
#pragma once

#include <windows.h>

#include <vector>

namespace kesvo::win32 {

class CCaptionFit {
public:
    CCaptionFit() = default;
    CCaptionFit(const CCaptionFit&) = delete;
    CCaptionFit& operator=(const CCaptionFit&) = delete;
    ~CCaptionFit() { Release(); }

    // Looks at the dialog's one-line static texts, once its controls have their font.
    void Apply(HWND dlg);
    // Deletes the narrowed fonts; the controls must be gone or have another font by then.
    void Release();

private:
    std::vector<HFONT> m_fonts;
};

// The width that a control's caption takes in its font on one line.
int CaptionWidth(HWND control);

} // namespace kesvo::win32
