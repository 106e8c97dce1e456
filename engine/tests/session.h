// Test support: a calculator on an in-memory window, driven by a string of key tokens.
#pragma once

#include "calc_engine.h"
#include "key_names.h"
#include "memory_window.h"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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
    std::string display, memoryDisplay;
    std::deque<std::string> tape;
    int shownTapeLine, checkedUnit;
    CalcState state;
    bool operator==(const Snapshot& o) const {
        return display == o.display && memoryDisplay == o.memoryDisplay && tape == o.tape &&
               shownTapeLine == o.shownTapeLine && checkedUnit == o.checkedUnit && SameState(state, o.state);
    }
};

inline void PrintTo(const Snapshot& s, std::ostream* out) {
    *out << "display \"" << s.display << "\" memory display \"" << s.memoryDisplay << "\" tape lines "
         << s.tape.size() << " shown " << s.shownTapeLine << " checked unit " << s.checkedUnit << "; "
         << DescribeState(s.state);
}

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
        if (const KeyName* key = FindKey(name))
            (calc.*key->press)();
        else
            ADD_FAILURE() << "unknown key " << name;
    }

    // Tokens separated by blanks; a token of digits and points is typed one character at a time.
    void Press(std::string_view keys) {
        std::istringstream in{std::string(keys)};
        for (std::string token; in >> token;) {
            std::vector<KeyHandler> presses;
            if (!AppendPresses(token, presses)) ADD_FAILURE() << "unknown key " << token;
            for (KeyHandler press : presses) (calc.*press)();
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
        return {mem.display, mem.memoryDisplay, mem.tape, mem.shownTapeLine, mem.CheckedUnit(), calc.State()};
    }
};

// The pending operator as its key, or "" when none is pending.
inline std::string Pending(const CCalcEngine& c) {
    const char op = c.PendingOperator();
    return op ? std::string(1, op) : std::string();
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
