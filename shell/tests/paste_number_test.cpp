// A paste typed into the calculator: what it replaces, what it keeps, and that a refused
// text or an error on display leaves everything as it was.
#include "calc_engine.h"
#include "memory_window.h"
#include "paste_number.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

struct PasteDlg : kesvo::CCalcEngine {
    explicit PasteDlg(kesvo::IWindowOps& window) : CCalcEngine(window) {}
    void OnAbout() {}
    void OnHomePage() {}
};

// Presses written as their captions, separated by spaces.
void Press(PasteDlg& dlg, const std::string& keys) {
    static const std::map<std::string, int> ids = {
        {"0", IDC_DIGIT_0}, {"1", IDC_DIGIT_1}, {"2", IDC_DIGIT_2},  {"5", IDC_DIGIT_5},   {"+", IDC_ADD},
        {"/", IDC_DIV},     {"=", IDC_EQUAL},   {"M+", IDC_MEM_ADD}, {"atm", IDC_UNIT_ATM}};
    std::istringstream in(keys);
    for (std::string key; in >> key;) ASSERT_TRUE(kesvo::RunCommand(dlg, ids.at(key), 0)) << key;
}

struct Case {
    const char* before; // pressed first
    const char* text;   // then pasted
    const char* after;  // then pressed
    bool taken;
    const char* display; // at the end, when taken
};

const Case kCases[] = {
    {"1 +", "4,567.5", "=", true, "4568.5"}, // the pending operation stays
    {"1 2", "3", "", true, "3"},             // replaces the number being typed
    {"1 2", "-0.5", "", true, "-0.5"},
    {"1 2", "1,23", "", false, ""},        // grouping only in threes
    {"1 2", "12345678901", "", false, ""}, // more digits than the keys can type
    {"1 / 0 =", "5", "", false, ""},       // nothing is pasted while an error is shown
};

TEST(PasteNumber, TypesOrRefuses) {
    for (const Case& c : kCases) {
        kesvo::CMemoryWindow window;
        PasteDlg dlg(window);
        dlg.InitCalculatorState();
        Press(dlg, c.before);
        const kesvo::CMemoryWindow before = window;
        const bool error = dlg.m_bError != 0;
        EXPECT_EQ(kesvo::PasteNumber(dlg, c.text), c.taken) << c.text;
        if (!c.taken) {
            // Refused: not one window operation ran.
            EXPECT_EQ(window.display, before.display) << c.text;
            EXPECT_EQ(window.tape, before.tape) << c.text;
            EXPECT_EQ(window.memoryDisplay, before.memoryDisplay) << c.text;
            EXPECT_EQ(dlg.m_bError != 0, error) << c.text;
        }
        Press(dlg, c.after);
        if (c.taken) {
            EXPECT_EQ(window.display, c.display) << c.before << " | " << c.text;
        }
    }
}

} // namespace
