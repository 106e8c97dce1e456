// The history tape's line layout and its limit of 101 lines.
#include "session.h"

namespace kesvo::test {
namespace {

TEST(Tape, LinesAreNineteenCharactersWithTheTextFlushRight) {
    struct Row {
        const char* keys;
        const char* line; // the last line written
    };
    const Row rows[] = {
        {"12 +", "                 12"},
        {"1 / 0 =", "[=]           ERROR"},
        {"1 + 2", "                  1"},
        {"1 + 2 =", "[=]               3"},
        {"1 + 2 %", "[%]            1.02"},
        {"7 sqrt", "[s]     2.645751311"},
        {"8 * 2 -", "[*]               2"},
        {"1.234567891 EXP + 10 +", "    1.234567891e+10"},      // 15 characters: no fill
        {"1.234567891 EXP + 10 +/- +", "    -1.234567891e+10"}, // 16 characters: 20 in all
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        Session s;
        s.Press(row.keys);
        ASSERT_FALSE(s.mem.tape.empty());
        EXPECT_EQ(s.mem.tape.back(), row.line);
    }
}

// Exposes the tape step so that it can be fed many lines directly.
class TapeEngine : public CCalcEngine {
public:
    using CCalcEngine::AddTapeLine;
    using CCalcEngine::CCalcEngine;
};

TEST(Tape, KeepsTheNewest101LinesAndShowsTheNewest) {
    CMemoryWindow mem;
    TapeEngine calc(mem);
    auto add = [&](int n) {
        calc.m_strDisplay = std::to_string(n);
        calc.AddTapeLine(' ');
    };
    for (int n = 0; n < 101; ++n) add(n);
    ASSERT_EQ(mem.tape.size(), 101u); // the 101st line is added without a drop
    EXPECT_EQ(mem.shownTapeLine, 100);
    EXPECT_EQ(Session::DecodeTapeLine(mem.tape.front()), "_ 0");
    add(101);
    ASSERT_EQ(mem.tape.size(), 101u);
    EXPECT_EQ(Session::DecodeTapeLine(mem.tape.front()), "_ 1");
    EXPECT_EQ(Session::DecodeTapeLine(mem.tape.back()), "_ 101");
    EXPECT_EQ(mem.shownTapeLine, 100);
    for (int n = 102; n < 400; ++n) add(n);
    EXPECT_EQ(mem.tape.size(), 101u);
    EXPECT_EQ(Session::DecodeTapeLine(mem.tape.front()), "_ 299");
    EXPECT_EQ(mem.shownTapeLine, 100);
}

TEST(Tape, ShowsEachNewLine) {
    Session s;
    s.Press("1 + 2 =");
    EXPECT_EQ(s.mem.shownTapeLine, 2);
}

TEST(Tape, NoClearKeyClearsIt) {
    Session s;
    s.Press("1 + 2 = C AC");
    EXPECT_EQ(s.Tape(), "_ 1; + 2; = 3");
}

} // namespace
} // namespace kesvo::test
