// Fuzzes pasting a number: any clipboard text is refused or turned into button presses,
// and accepted presses, run through the command table after "C" as the window runs them,
// must type exactly the number the text holds: the display then holds a text the keys
// build, whose value is the pasted value read in its ASCII form.
#include "calc_engine.h"
#include "command_table.h"
#include "display_text_shapes.h"
#include "memory_window.h"
#include "paste_text.h"
#include "resource.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The engine with the two window commands that a paste never presses.
struct PasteDlg : kesvo::CCalcEngine {
    using CCalcEngine::CCalcEngine;
    void OnAbout() { std::abort(); }
    void OnHomePage() { std::abort(); }
};

[[noreturn]] void Fail(const char* what, std::string_view text, const std::string& display) {
    std::fprintf(stderr, "\n*** paste check failed: %s\n*** display \"%s\"\n*** text (%zu bytes):", what,
                 display.c_str(), text.size());
    for (unsigned char c : text.substr(0, 200)) std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

bool IsTypingCommand(int id) {
    return (id >= IDC_DIGIT_1 && id <= IDC_SUB) || id == IDC_EXP || id == IDC_SIGN;
}

// Appends the UTF-8 code point at text[i], returning its length; 0 when it is not UTF-8.
std::size_t CodePoint(std::string_view text, std::size_t i, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    code = n == 1 ? lead : lead & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return n;
}

// The accepted text in the ASCII form the display would read: full-width and other forms
// of the digits, signs, point and "e" mapped, grouping marks and white space dropped.
std::string AsciiForm(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t n = CodePoint(text, i, c);
        if (n == 0) return "#"; // not UTF-8: a paste has to refuse it
        i += n;
        if (c >= U'\uFF10' && c <= U'\uFF19') {
            out += static_cast<char>('0' + (c - U'\uFF10'));
        } else if (c == U'\uFF0D' || c == U'\u2212') {
            out += '-';
        } else if (c == U'\uFF0B') {
            out += '+';
        } else if (c == U'\uFF0E') {
            out += '.';
        } else if (c == U'\uFF45' || c == U'\uFF25' || c == U'E') {
            out += 'e';
        } else if (c < 0x80 &&
                   std::string_view("0123456789+-.e").find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::vector<int>> commands = kesvo::PasteCommands(text);
    if (!commands) return 0;

    kesvo::CMemoryWindow window;
    PasteDlg dlg(window);
    kesvo::g_bFirstInit = 1;
    dlg.InitCalculatorState();
    // From a result as well as from the start: the paste presses "C" first.
    kesvo::RunCommand(dlg, IDC_DIGIT_7, 0);
    kesvo::RunCommand(dlg, IDC_EQUAL, 0);
    kesvo::RunCommand(dlg, IDC_CLEAR, 0);
    for (int id : *commands) {
        if (!IsTypingCommand(id)) Fail("a paste pressed a key that does not type", text, dlg.m_strDisplay);
        kesvo::RunCommand(dlg, id, 0);
    }
    const std::string ascii = AsciiForm(text);
    if (ascii == "#") Fail("a text that is not UTF-8 was pasted", text, dlg.m_strDisplay);
    if (!kesvo::fuzz::ReadTypedText(dlg.m_strDisplay))
        Fail("the presses built a text the keys cannot build", text, dlg.m_strDisplay);
    const double want = kesvo::CCalcEngine::ParseNumber(ascii);
    const double got = kesvo::CCalcEngine::ParseNumber(dlg.m_strDisplay);
    // Equal as numbers: "-0" types the lone "0", which the sign key leaves alone.
    if (want != got && !(std::isnan(want) && std::isnan(got)))
        Fail("the presses typed another number than the text holds", text, dlg.m_strDisplay);
    return 0;
}
