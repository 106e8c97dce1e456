// The windows under dark and high-contrast system colours, set for the time of the checks
// and restored afterwards: the display's digits and the about box's address keep a legible
// blue against the field the system gives them, and the pushed-in unit button, which the
// system draws itself, stays distinct from the raised ones.
#include "checks.h"
#include "test_support.h"

#include "about_dlg.h"
#include "calc_dlg.h"
#include "colour_contrast.h"
#include "resource.h"

#include <array>
#include <cstdio>
#include <memory>

namespace kesvo::win32::test {

namespace {

// The system colours a theme sets; the rest stay as they are.
constexpr std::array kElements{COLOR_WINDOW,    COLOR_WINDOWTEXT, COLOR_3DFACE,     COLOR_BTNTEXT,
                               COLOR_3DHILIGHT, COLOR_3DSHADOW,   COLOR_3DDKSHADOW, COLOR_3DLIGHT};

struct Theme {
    const char* name;
    std::array<COLORREF, kElements.size()> colours; // in the order of kElements
};

// Windows' own high-contrast schemes, a dark one, and a field of blue itself.
const Theme kThemes[] = {
    {"high contrast black",
     {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(128, 128, 128), RGB(128, 128, 128), RGB(192, 192, 192)}},
    {"high contrast white",
     {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(128, 128, 128),
      RGB(0, 0, 0), RGB(192, 192, 192)}},
    {"high contrast #1",
     {RGB(0, 0, 0), RGB(255, 255, 0), RGB(0, 0, 0), RGB(255, 255, 0), RGB(0, 255, 0), RGB(0, 128, 0),
      RGB(0, 0, 0), RGB(0, 128, 0)}},
    {"dark",
     {RGB(32, 32, 32), RGB(230, 230, 230), RGB(45, 45, 48), RGB(230, 230, 230), RGB(90, 90, 90),
      RGB(20, 20, 20), RGB(0, 0, 0), RGB(60, 60, 60)}},
    {"navy",
     {RGB(0, 0, 128), RGB(255, 255, 255), RGB(0, 0, 128), RGB(255, 255, 255), RGB(64, 64, 255), RGB(0, 0, 64),
      RGB(0, 0, 0), RGB(0, 0, 192)}},
};

class SystemColours {
public:
    SystemColours() {
        for (std::size_t i = 0; i < kElements.size(); ++i) m_saved[i] = GetSysColor(kElements[i]);
    }
    ~SystemColours() { Set(m_saved); }
    SystemColours(const SystemColours&) = delete;
    SystemColours& operator=(const SystemColours&) = delete;
    static bool Set(const std::array<COLORREF, kElements.size()>& colours) {
        return SetSysColors(static_cast<int>(kElements.size()), kElements.data(), colours.data()) != 0;
    }

private:
    std::array<COLORREF, kElements.size()> m_saved{};
};

Rgb ToRgb(COLORREF c) {
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

bool IsShadeOfBlue(COLORREF c) {
    const Rgb r = ToRgb(c);
    return (r.red == r.green && r.blue == 255) || (r.red == 0 && r.green == 0);
}

std::string Ratio(double r) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f:1", r);
    return text;
}

// The blue text under the current system colours: legible on the field the system's own
// handling sets, with the system's brush; pure blue where pure blue reads.
void CheckBlueText(HWND dlg, UINT msg, int id, const std::string& what) {
    HWND control = GetDlgItem(dlg, id);
    const ColourResult mine = AskColour(dlg, msg, control, false);
    const ColourResult system = AskColour(dlg, msg, control, true);
    const double ratio = ContrastRatio(ToRgb(mine.text), ToRgb(system.field));
    const bool pureReads = ContrastRatio(kPureBlue, ToRgb(system.field)) >= kMinTextContrast;
    Check(mine.brush == system.brush && mine.field == system.field && ratio >= kMinTextContrast &&
              IsShadeOfBlue(mine.text) && (mine.text == RGB(0, 0, 255)) == pureReads,
          what + ": " + Ratio(ratio));
}

// The system draws a checked push-like button itself: sunken, its face filled with the
// highlight colour (dithered with the face colour where the highlight is white). So the
// pushed-in face differs from the raised ones on every pixel or every other one; how far
// the two tell apart is the theme's, and the message shows it.

// The colours of a strip at the button's left edge, inside its frame and clear of the
// caption, as the button draws itself.
std::vector<COLORREF> FaceStrip(HWND button) {
    RECT rc;
    GetClientRect(button, &rc);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    std::vector<COLORREF> strip;
    for (int y = 3; y < rc.bottom - 3; ++y)
        for (int x = 3; x < 7; ++x) strip.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return strip;
}

// The share of pixels that differ between two strips.
double DifferingShare(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    if (a.empty() || a.size() != b.size()) return 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return double(n) / double(a.size());
}

// The mean colour of a strip (a dithered face reads as its mean).
Rgb Mean(const std::vector<COLORREF>& strip) {
    long r = 0, g = 0, b = 0;
    for (COLORREF c : strip) {
        r += GetRValue(c);
        g += GetGValue(c);
        b += GetBValue(c);
    }
    const long n = strip.empty() ? 1 : long(strip.size());
    return {int(r / n), int(g / n), int(b / n)};
}

void CheckPushedUnit(HWND dlg, const std::string& theme) {
    const std::vector<COLORREF> pushed = FaceStrip(GetDlgItem(dlg, IDC_UNIT_PA));
    for (int id : {IDC_UNIT_MBAR, IDC_UNIT_TORR, IDC_UNIT_ATM}) {
        const std::vector<COLORREF> raised = FaceStrip(GetDlgItem(dlg, id));
        const double share = DifferingShare(pushed, raised);
        char text[64];
        std::snprintf(text, sizeof text, "%.0f%% of the face differs, %.2f:1 on the mean", share * 100,
                      ContrastRatio(Mean(pushed), Mean(raised)));
        Check(share >= 0.25, theme + ": the pushed-in unit button against " +
                                 Utf8(WindowText(GetDlgItem(dlg, id))) + ": " + text);
    }
}

} // namespace

void RunThemeChecks() {
    g_bFirstInit = 1;
    auto dlg = std::make_unique<CCalcDlg>();
    Check(dlg->Create(), "calculator window for the theme checks");
    HWND hwnd = dlg->GetSafeHwnd();
    if (!hwnd) return;
    Pump(*dlg);
    CheckPushedUnit(hwnd, "system colours");
    std::array<COLORREF, kElements.size()> before{};
    for (std::size_t i = 0; i < kElements.size(); ++i) before[i] = GetSysColor(kElements[i]);
    {
        SystemColours restore;
        for (const Theme& t : kThemes) {
            Check(SystemColours::Set(t.colours), std::string(t.name) + ": system colours set");
            for (UINT msg : {UINT(WM_CTLCOLORSTATIC), UINT(WM_CTLCOLOREDIT)})
                CheckBlueText(hwnd, msg, IDC_DISPLAY,
                              std::string(t.name) + ": display digits" +
                                  (msg == WM_CTLCOLOREDIT ? " (as a writable edit)" : ""));
            CheckPushedUnit(hwnd, t.name);
        }
        HWND about = nullptr;
        const bool ran = RunWithSteps([&] { dlg->OnAbout(); }, {[&] {
                                          const std::vector<HWND> boxes = OwnedDialogs(hwnd);
                                          about = boxes.size() == 1 ? boxes[0] : nullptr;
                                          Check(about != nullptr, "about box for the theme checks");
                                          if (!about) return;
                                          for (const Theme& t : kThemes) {
                                              SystemColours::Set(t.colours);
                                              CheckBlueText(about, WM_CTLCOLORSTATIC, IDC_HOMEPAGE_LINK,
                                                            std::string(t.name) + ": about box address");
                                          }
                                          PostMessageW(about, WM_COMMAND, IDOK, 0);
                                      }});
        Check(ran && !IsWindow(about), "about box closed after the theme checks");
    }
    bool restored = true;
    for (std::size_t i = 0; i < kElements.size(); ++i)
        restored = restored && GetSysColor(kElements[i]) == before[i];
    Check(restored, "the system colours are restored after the theme checks");
}

} // namespace kesvo::win32::test
