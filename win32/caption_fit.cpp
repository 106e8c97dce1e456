/*
 * Narrows the font of one-line static texts that are wider than their control. Apply measures each
 * caption in its present font and tries ever narrower copies of that font until one fits. The
 * copies put to use stay in m_fonts until Release deletes them.
 */
#include "caption_fit.h"

#include <string>

namespace kesvo::win32 {

namespace {

std::wstring Caption(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    const int n = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return text;
}

struct Measure {
    int width;
    int lineHeight;
};

Measure MeasureIn(HWND control, HFONT font, const std::wstring& text) {
    HDC dc = GetDC(control);
    // The old font is selected back before returning, since Apply may delete the measured font
    // right afterwards.
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only sizes r to the text.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {r.right - r.left, tm.tmHeight};
}

HFONT ControlFont(HWND control) {
    return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

BOOL CALLBACK CollectStatic(HWND hwnd, LPARAM lParam) {
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    const LONG_PTR type = GetWindowLongPtrW(hwnd, GWL_STYLE) & SS_TYPEMASK;
    if (lstrcmpiW(name, L"Static") == 0 && type <= SS_RIGHT) // text, not an icon or a frame
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

} // namespace

int CaptionWidth(HWND control) {
    return MeasureIn(control, ControlFont(control), Caption(control)).width;
}

void CCaptionFit::Apply(HWND dlg) {
    std::vector<HWND> statics;
    EnumChildWindows(dlg, CollectStatic, reinterpret_cast<LPARAM>(&statics));
    for (HWND control : statics) {
        const std::wstring text = Caption(control);
        HFONT font = ControlFont(control);
        if (text.empty() || !font) continue;
        RECT client;
        GetClientRect(control, &client);
        // With a line height of 13, a control 25 pixels high counts as one line and one of 26 does
        // not.
        const Measure m = MeasureIn(control, font, text);
        // Only captions of one line: a taller control wraps its text on purpose.
        if (m.width <= client.right || client.bottom >= 2 * m.lineHeight) continue;
        LOGFONTW lf{};
        if (!GetObjectW(font, sizeof lf, &lf)) continue;
        // lfWidth may be 0, meaning the default width, so the real average width is read from the
        // selected font.
        HDC dc = GetDC(control);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        // The average width scaled by how much too wide the caption is, then narrower in
        // steps of one until it fits.
        for (lf.lfWidth = MulDiv(tm.tmAveCharWidth, client.right, m.width); lf.lfWidth > 0; --lf.lfWidth) {
            // An average width of 7 with 54 pixels for a caption of 56 starts at 6.75, rounded to
            // 7, and goes on to 6 if that is still too wide. If no width above 0 fits, the control
            // keeps its font.
            HFONT narrow = CreateFontIndirectW(&lf);
            if (!narrow) break;
            if (MeasureIn(control, narrow, text).width <= client.right) {
                SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(narrow), TRUE);
                // The control does not own a font set by WM_SETFONT, so it is kept here for
                // deletion.
                m_fonts.push_back(narrow);
                break;
            }
            DeleteObject(narrow);
        }
    }
}

void CCaptionFit::Release() {
    for (HFONT f : m_fonts) DeleteObject(f);
    // Emptying the list lets the destructor call Release again without deleting a font twice.
    m_fonts.clear();
}

} // namespace kesvo::win32
