// Test support: a calculator on an in-memory window, driven by a string of key tokens.
#pragma once

#include "calc_engine.h"
#include "memory_window.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <deque>
#include <sstream>
#include <string>
#include <string_view>

namespace kesvo::test {

// Forwards to a CMemoryWindow and counts every call, reads included, so that a test can
// show that a refused key does not reach the window at all.
class CountingWindow final : public IWindowOps {
public:
    explicit CountingWindow(CMemoryWindow& target) : m_target(target) {}
    mutable int calls = 0;

    std::string ReadDisplay() const override { return ++calls, m_target.ReadDisplay(); }
    void WriteDisplay(std::string_view text) override { ++calls, m_target.WriteDisplay(text); }
    void WriteMemoryDisplay(std::string_view text) override { ++calls, m_target.WriteMemoryDisplay(text); }
    int AppendTapeLine(std::string_view line) override { return ++calls, m_target.AppendTapeLine(line); }
    int DropOldestTapeLine() override { return ++calls, m_target.DropOldestTapeLine(); }
    void ShowTapeLine(int index) override { ++calls, m_target.ShowTapeLine(index); }
    void SetUnitButton(int id, bool checked) override { ++calls, m_target.SetUnitButton(id, checked); }
    void SetDisplayFont(std::string_view faceName) override { ++calls, m_target.SetDisplayFont(faceName); }

private:
    CMemoryWindow& m_target;
};

// Everything a key can change: the engine's state and what the window shows.
struct Snapshot {
    std::string display, strDisplay, memoryDisplay;
    std::deque<std::string> tape;
    int shownTapeLine, checkedUnit;
    std::int32_t error, point, expMode, awaitExpSign, awaitExpDigit, newEntry;
    std::int32_t opAdd, opSub, opMul, opDiv, unitPa, unitMbar, unitTorr, unitAtm;
    std::uint64_t accumBits, memoryBits;
    std::int32_t mantDigits, expDigits, operandShown;
    bool operator==(const Snapshot&) const = default;
};

struct KeyName {
    std::string_view name;
    void (CCalcEngine::*handler)();
};

inline constexpr KeyName kKeys[] = {
    {"0", &CCalcEngine::OnDigit0},      {"1", &CCalcEngine::OnDigit1},      {"2", &CCalcEngine::OnDigit2},
    {"3", &CCalcEngine::OnDigit3},      {"4", &CCalcEngine::OnDigit4},      {"5", &CCalcEngine::OnDigit5},
    {"6", &CCalcEngine::OnDigit6},      {"7", &CCalcEngine::OnDigit7},      {"8", &CCalcEngine::OnDigit8},
    {"9", &CCalcEngine::OnDigit9},      {".", &CCalcEngine::OnPoint},       {"EXP", &CCalcEngine::OnExp},
    {"+/-", &CCalcEngine::OnSign},      {"+", &CCalcEngine::OnAdd},         {"-", &CCalcEngine::OnSub},
    {"*", &CCalcEngine::OnMul},         {"/", &CCalcEngine::OnDiv},         {"=", &CCalcEngine::OnEqual},
    {"%", &CCalcEngine::OnPercent},     {"sqrt", &CCalcEngine::OnSqrt},     {"MC", &CCalcEngine::OnMemClear},
    {"MR", &CCalcEngine::OnMemRecall},  {"M+", &CCalcEngine::OnMemAdd},     {"M-", &CCalcEngine::OnMemSub},
    {"C", &CCalcEngine::OnClear},       {"AC", &CCalcEngine::OnAllClear},   {"Pa", &CCalcEngine::OnUnitPa},
    {"mbar", &CCalcEngine::OnUnitMbar}, {"Torr", &CCalcEngine::OnUnitTorr}, {"atm", &CCalcEngine::OnUnitAtm},
};

// One calculator from its start state.
class Session {
public:
    CMemoryWindow mem;
    CountingWindow window{mem};
    CCalcEngine calc{window};

    Session() {
        g_bFirstInit = 1;
        calc.InitCalculatorState();
    }

    void Key(std::string_view name) {
        for (const KeyName& k : kKeys)
            if (k.name == name) {
                (calc.*k.handler)();
                return;
            }
        ADD_FAILURE() << "unknown key " << name;
    }

    // Tokens separated by blanks; a token of digits and points is typed one character at a time.
    void Press(std::string_view keys) {
        std::istringstream in{std::string(keys)};
        for (std::string token; in >> token;) {
            if (token.find_first_not_of("0123456789.") == std::string::npos)
                for (char c : token) Key(std::string_view(&c, 1));
            else
                Key(token);
        }
    }

    // The tape as "op text" entries joined by "; ", the blank operator written as "_".
    // Each line's layout is checked on the way: prefix, fill to 15, text flush right.
    std::string Tape() const {
        std::string out;
        for (const std::string& line : mem.tape) {
            if (!out.empty()) out += "; ";
            out += DecodeTapeLine(line);
        }
        return out;
    }

    static std::string DecodeTapeLine(const std::string& line) {
        if (line.size() < 5) return "<short line: " + line + ">";
        char op;
        if (line.compare(0, 4, "    ") == 0)
            op = '_';
        else if (line[0] == '[' && line[2] == ']' && line[3] == ' ')
            op = line[1];
        else
            return "<bad prefix: " + line + ">";
        const std::string text = line.substr(line.find_first_not_of(' ', 4));
        if (line.size() != 4 + std::max<std::size_t>(15, text.size())) return "<bad fill: " + line + ">";
        return std::string(1, op) + " " + text;
    }

    Snapshot Snap() const {
        const CCalcEngine& c = calc;
        return {mem.display,
                c.m_strDisplay,
                mem.memoryDisplay,
                mem.tape,
                mem.shownTapeLine,
                mem.CheckedUnit(),
                c.m_bError,
                c.m_bPoint,
                c.m_bExpMode,
                c.m_bAwaitExpSign,
                c.m_bAwaitExpDigit,
                c.m_bNewEntry,
                c.m_bOpAdd,
                c.m_bOpSub,
                c.m_bOpMul,
                c.m_bOpDiv,
                c.m_bUnitPa,
                c.m_bUnitMbar,
                c.m_bUnitTorr,
                c.m_bUnitAtm,
                std::bit_cast<std::uint64_t>(c.m_dAccum),
                std::bit_cast<std::uint64_t>(c.m_dMemory),
                c.m_nMantDigits,
                c.m_nExpDigits,
                c.m_bOperandShown};
    }
};

// The pending operator as its key, or "" when none is pending.
inline std::string Pending(const CCalcEngine& c) {
    std::string s;
    if (c.m_bOpAdd) s += '+';
    if (c.m_bOpSub) s += '-';
    if (c.m_bOpMul) s += '*';
    if (c.m_bOpDiv) s += '/';
    return s;
}

// A row of keys with what it must show. A null field is not checked.
struct KeyCase {
    const char* keys;
    const char* display;
    const char* tape = nullptr;
    const char* memory = nullptr;
};

inline void ExpectCase(const KeyCase& row) {
    SCOPED_TRACE(std::string("keys: ") + row.keys);
    Session s;
    s.Press(row.keys);
    EXPECT_EQ(s.mem.display, row.display);
    EXPECT_EQ(s.calc.m_strDisplay, s.mem.display);
    if (row.tape) {
        EXPECT_EQ(s.Tape(), row.tape);
    }
    if (row.memory) {
        EXPECT_EQ(s.mem.memoryDisplay, row.memory);
    }
}

} // namespace kesvo::test
