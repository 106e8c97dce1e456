// Pasted texts: which are taken, the presses they become, and what those presses show when
// they run through the command table on the engine.
#include "calc_engine.h"
#include "command_table.h"
#include "key_names.h"
#include "memory_window.h"
#include "paste_text.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PasteDlg : kesvo::CCalcEngine {
    explicit PasteDlg(kesvo::IWindowOps& window) : CCalcEngine(window) {}
    void OnAbout() {}
    void OnHomePage() {}
};

// The presses written as their key names, for readable expectations.
std::string Spell(const std::vector<int>& commands) {
    std::string out;
    for (int id : commands) {
        std::string name = "?" + std::to_string(id);
        for (const auto& command : kesvo::kCommandTable<PasteDlg>)
            if (command.id == id)
                for (const kesvo::KeyName& key : kesvo::kKeyNames)
                    if (key.press == command.handler) name = key.name;
        out += (out.empty() ? "" : " ") + name;
    }
    return out;
}

class PasteFixture : public testing::Test {
protected:
    PasteFixture() { dlg.InitCalculatorState(); }
    // Runs the presses and returns the display.
    std::string Paste(const std::vector<int>& commands) {
        for (int id : commands) EXPECT_TRUE(kesvo::RunCommand(dlg, id, 0)) << id;
        return window.display;
    }
    kesvo::CMemoryWindow window;
    PasteDlg dlg{window};
};

struct Accepted {
    const char* text;
    const char* presses;
    const char* display; // after the presses on a fresh calculator
};

const Accepted kAccepted[] = {
    {"123", "1 2 3", "123"},
    {"  42\n", "4 2", "42"},
    {"\u3000１２３\t", "1 2 3", "123"},
    {"－１．５", "1 . 5 +/-", "-1.5"},
    {"\u22122", "2 +/-", "-2"},
    {"1,234,567.25", "1 2 3 4 5 6 7 . 2 5", "1234567.25"},
    {"１，２３４", "1 2 3 4", "1234"},
    {"1\u2009234.567\u200989", "1 2 3 4 . 5 6 7 8 9", "1234.56789"},
    {"12\u202F345", "1 2 3 4 5", "12345"},
    {"0.5", ". 5", "0.5"},
    {".5", ". 5", "0.5"},
    {"5.", "5 .", "5."},
    {"0", "0", "0"},
    {"000", "0", "0"},
    {"-0", "0 +/-", "0"},
    {"007", "7", "7"},
    {"-0.0", ". 0 +/-", "-0.0"},
    {"1234567890", "1 2 3 4 5 6 7 8 9 0", "1234567890"},
    {"0001234567890", "1 2 3 4 5 6 7 8 9 0", "1234567890"},
    {"0.123456789", ". 1 2 3 4 5 6 7 8 9", "0.123456789"},
    {"123456789.0", "1 2 3 4 5 6 7 8 9 . 0", "123456789.0"},
    {"1.5e-3", "1 . 5 EXP - 3", "1.5e-3"},
    {"2E+10", "2 EXP + 1 0", "2e+10"},
    {"-2e5", "2 EXP 5 +/-", "-2e5"},
    {"1e123", "1 EXP 1 2 3", "1e123"},
    {"１ｅ＋００５", "1 EXP + 0 0 5", "1e+005"},
    {"0.e5", ". EXP 5", "0.e5"},
    {"9.87e-006", "9 . 8 7 EXP - 0 0 6", "9.87e-006"},
};

class PasteAccepted : public PasteFixture, public testing::WithParamInterface<Accepted> {};

TEST_P(PasteAccepted, TypesTheNumber) {
    const Accepted& c = GetParam();
    const auto commands = kesvo::PasteCommands(c.text);
    ASSERT_TRUE(commands.has_value()) << c.text;
    EXPECT_EQ(Spell(*commands), c.presses) << c.text;
    EXPECT_EQ(Paste(*commands), c.display) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, PasteAccepted, testing::ValuesIn(kAccepted));

const char* const kRefused[] = {
    "",
    " \n ",
    "abc",
    "12a",
    "1.2.3",
    "12345678901",            // eleven mantissa digits
    "１２３４５６７８９０１", // the same in full width
    "1.2345678901",
    "+5", // the keys type no "+" in front
    "--5",
    "5-",
    "1e",
    "1e+",
    "1e-",
    "1e1234",
    "e5",
    "0e5", // EXP is refused on a lone 0
    "1.5e2.0",
    "1e5e5",
    ".",
    "-",
    "1,5", // a decimal comma, not grouping
    "1,23",
    "12,3456",
    "1234,567",
    ",123",
    "123,",
    "1,,234",
    "1.234,5",
    "1.2345\u20096",
    "1 234", // a plain space inside
    "1\u00A0234",
    "1_234",
    "1\t2",
    "ー１", // the long-vowel mark is no minus
    "1e\u20093",
    "\xff"
    "12",       // not UTF-8
    "\xe2\x88", // a cut sequence
    "\xc0\xb1", // an overlong "1"
};

TEST(PasteRefused, TakesNothing) {
    for (const char* text : kRefused) {
        const auto commands = kesvo::PasteCommands(text);
        EXPECT_FALSE(commands.has_value())
            << "taken: \"" << text << "\" as " << Spell(commands.value_or(std::vector<int>{}));
    }
}

// A paste over a result starts a new number, as typing does; leading zeros and a zero
// itself still replace the result.
TEST_F(PasteFixture, OverAResultStartsANewNumber) {
    const struct {
        const char* text;
        const char* display;
    } cases[] = {{"12", "12"}, {"0.5", "0.5"}, {"0", "0"}, {"-7", "-7"}, {"0.25e2", "0.25e2"}};
    for (const auto& c : cases) {
        Paste(*kesvo::PasteCommands("2"));
        dlg.OnAdd();
        Paste(*kesvo::PasteCommands("3"));
        dlg.OnEqual();
        ASSERT_EQ(window.display, "5");
        EXPECT_EQ(Paste(*kesvo::PasteCommands(c.text)), c.display) << c.text;
        dlg.OnAllClear();
    }
}

} // namespace
