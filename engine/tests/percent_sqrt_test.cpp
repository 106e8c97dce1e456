// "%" and "√".
#include "session.h"

namespace kesvo::test {
namespace {

TEST(Percent, CompletesThePendingOperation) {
    const KeyCase rows[] = {
        // With + or - pending the percentage is taken of the accumulator.
        {"200 + 10 %", "220", "_ 200; + 10; % 220"},
        {"200 - 10 %", "180", "_ 200; - 10; % 180"},
        {"200 + %", "600", "_ 200; + 200; % 600"},
        {"50 - 200 %", "-50", "_ 50; - 200; % -50"},
        {"200 + 10 +/- %", "180", "_ 200; + -10; % 180"},
        {"200 * 10 %", "20", "_ 200; * 10; % 20"},
        {"200 / 10 %", "2000", "_ 200; / 10; % 2000"},
        {"10 %", "0.1", "% 0.1"},
        {"50 / 0 %", "ERROR", "_ 50; / 0; % ERROR"},
        {"0 / 0 %", "0", "_ 0; / 0; % 0"},
        {"9 EXP 307 + 9 EXP 307 % ", "ERROR"},
        {"200 + 10 % + 5 =", "225", "_ 200; + 10; % 220; _ 220; + 5; = 225"},
        {"200 + 10 % %", "2.2", "_ 200; + 10; % 220; % 2.2"},
        // Each step rounded in its order: the product first and then the hundredth; the
        // percentage of the divisor first; the value times 0.01, never divided by 100.
        {"617986 * 15359 %", "94916469.73", "_ 617986; * 15359; % 94916469.73"},
        {"867376.2 / 5 %", "17347523.99", "_ 867376.2; / 5; % 17347523.99"},
        {"753012610.3 %", "7530126.103", "% 7530126.103"},
    };
    for (const KeyCase& row : rows) ExpectCase(row);
}

TEST(Percent, EndsTheChainLikeEqual) {
    Session s;
    s.Press("200 + 10 %");
    EXPECT_EQ(s.calc.m_dAccum, 220.0);
    EXPECT_EQ(Pending(s.calc), "");
    EXPECT_EQ(s.calc.m_bNewEntry, 1);
    Session e;
    e.Press("50 / 0 %");
    EXPECT_EQ(e.calc.m_bError, 1);
    EXPECT_EQ(e.calc.m_dAccum, 0.0);
}

TEST(SquareRoot, ShowsTheRootAndSnapsNearOne) {
    const KeyCase rows[] = {
        {"2 sqrt", "1.414213562", "_ 2; s 1.414213562"},
        {"0.99999999 sqrt", "1", "_ 0.99999999; s 1"},
        {"1.00000002 sqrt", "1", "_ 1.00000002; s 1"},
        {"1.00000004 sqrt", "1.00000002", "_ 1.00000004; s 1.00000002"},
        {"0.99999998 sqrt", "0.99999999", "_ 0.99999998; s 0.99999999"},
        // Roots on the bounds themselves are not snapped: the bounds are exclusive.
        {"0.999999988 sqrt", "0.999999994", "_ 0.999999988; s 0.999999994"},
        {"1.00000003 sqrt", "1.000000015", "_ 1.00000003; s 1.000000015"},
        {"1 EXP - 6 sqrt", "1e-003", "_ 1e-6; s 1e-003"},
        {"0 sqrt", "0", "_ 0; s 0"},
        {"4 +/- sqrt", "ERROR", "_ -4; s ERROR"},
        {"9 EXP 999 sqrt", "ERROR", "_ 9e999; s ERROR"},
        {"0.0 EXP 999 sqrt", "0", "_ 0.0e999; s 0"}, // not a number, no error
        {"16 sqrt sqrt", "2", "_ 16; s 4; _ 4; s 2"},
        {"9 + 16 sqrt =", "13", "_ 9; _ 16; s 4; + 4; = 13"},
        {"16 sqrt + 1 =", "5", "_ 16; s 4; _ 4; + 1; = 5"},
        // The root is an operand: the next operator uses it instead of replacing +.
        {"9 + 16 sqrt + 1 =", "14", "_ 9; _ 16; s 4; + 4; + 1; = 14"},
        {"9 + 16 sqrt * 2 =", "26", "_ 9; _ 16; s 4; + 4; * 2; = 26"},
    };
    for (const KeyCase& row : rows) ExpectCase(row);
}

TEST(SquareRoot, LeavesTheAccumulatorAndThePendingOperator) {
    Session s;
    s.Press("9 + 16 sqrt");
    EXPECT_EQ(s.calc.m_dAccum, 9.0);
    EXPECT_EQ(Pending(s.calc), "+");
    EXPECT_EQ(s.calc.m_bNewEntry, 1);
    Session e;
    e.Press("9 + 4 +/- sqrt");
    EXPECT_EQ(e.calc.m_bError, 1);
    e.Press("C 1 =");
    EXPECT_EQ(e.mem.display, "10"); // both survived the error
}

} // namespace
} // namespace kesvo::test
