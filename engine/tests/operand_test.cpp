// A value that "√", "MR", a unit conversion or "+/-" on a result puts on the display is an
// operand: an operator key evaluates it instead of replacing the pending operator.
#include "session.h"

namespace kesvo::test {
namespace {

TEST(Operand, OperatorsUseItInsteadOfReplacing) {
    const KeyCase rows[] = {
        {"9 + 16 sqrt + 1 =", "14", "_ 9; _ 16; s 4; + 4; + 1; = 14"},
        {"2 + 100 mbar + 3 =", "6", "_ 2; + 1; + 3; = 6"},
        {"5 M+ 2 + MR + 3 =", "10", "= 5; _ 2; + 5; + 3; = 10"},
        {"5 + 3 + +/- + 1 =", "1", "_ 5; + 3; + -8; + 1; = 1"},
        {"9 + 16 sqrt M+ + 1 =", "14", nullptr, "4"}, // M+ on a result leaves it an operand
        // Used results are still replaced.
        {"12 + - 5 =", "7", "_ 12; - 5; = 7"},
        {"9 + 16 sqrt + * 2 =", "26", "_ 9; _ 16; s 4; + 4; * 2; = 26"},
        {"5 M+ 2 + MR 1 + 3 =", "6", "= 5; _ 2; + 1; + 3; = 6"}, // a digit after MR starts a number
    };
    for (const KeyCase& row : rows) ExpectCase(row);
}

TEST(Operand, FlagIsSetAndClearedByTheRightKeys) {
    struct Row {
        const char* keys;
        int shown;
    };
    const Row rows[] = {
        {"16 sqrt", 1},    {"5 M+ MR", 1},           {"MR", 1},           {"100 mbar", 1},
        {"5 = +/-", 1},    {"16 sqrt sqrt", 1},      {"16 sqrt M+", 1},   {"16 sqrt M-", 1},
        {"16 sqrt MC", 1}, {"16 sqrt EXP", 1},       {"16 sqrt Pa", 1},   {"MR 0", 1}, // refused keys
        {"4 +/- sqrt", 1}, {"16 sqrt =", 0},         {"16 sqrt +", 0},    {"16 sqrt -", 0},
        {"16 sqrt *", 0},  {"16 sqrt /", 0},         {"16 sqrt %", 0},    {"16 sqrt 1", 0},
        {"16 sqrt 0", 0},  {"16 sqrt .", 0},         {"16 sqrt C", 0},    {"16 sqrt AC", 0},
        {"5 +/-", 0},      {"2 EXP mbar", 0},        {"1 / 0 = mbar", 0}, {"7 M+", 0},
        {"2 + 3 M+", 0},   {"5 M+ 2 + 3 EXP MR", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        Session s;
        s.Press(row.keys);
        EXPECT_EQ(s.calc.m_bOperandShown, row.shown);
    }
}

TEST(Operand, SquareRootThenEqualTakesTheRoot) {
    Session s;
    s.Press("9 + 16 sqrt = + 1 =");
    EXPECT_EQ(s.mem.display, "14");
}

} // namespace
} // namespace kesvo::test
