// The four operators and "=": the chain, the replacement of a pending operator, errors.
#include "session.h"

namespace kesvo::test {
namespace {

TEST(Arithmetic, ChainsShowResultsAndWriteTheTape) {
    // Each result is carried on as displayed, not in full precision: 1 / 3 shows 0.333333333, and
    // times 3 that gives 0.999999999. A missing second operand is taken from the display, so "12 +
    // =" adds 12 to 12. Right after EXP, + and - are the exponent's sign and not operators, which
    // is why "2 EXP +" writes no tape line.
    const KeyCase rows[] = {
        {"12 + 3 * 2 =", "30", "_ 12; + 3; * 2; = 30"},
        {"12 + 3 *", "15", "_ 12; + 3"},
        {"12 + - 5 =", "7", "_ 12; - 5; = 7"}, // the - replaces the +
        {"12 * / + 5 =", "17", "_ 12; + 5; = 17"},
        {"12 + =", "24", "_ 12; + 12; = 24"},
        {"5 = =", "5", "= 5; = 5"},
        {"20 - 5 - 3 =", "12", "_ 20; - 5; - 3; = 12"},
        {"20 / 8 =", "2.5", "_ 20; / 8; = 2.5"},
        {"1 / 3 * 3 =", "0.999999999", "_ 1; / 3; * 3; = 0.999999999"},
        {"99999 * 999999 =", "9.99989e+010", "_ 99999; * 999999; = 9.99989e+010"},
        {"99999 * 999999 = / 10 =", "9999890000"},
        {"1 / 0 =", "ERROR", "_ 1; / 0; = ERROR"},
        {"0 / 0 =", "0", "_ 0; / 0; = 0"},
        {"1.50 +", "1.5", "_ 1.50"},
        {"1 / 0 + C 5 =", "5", "_ 1; / 0; + 5; = 5"},
        {"2 EXP +", "2e+", ""},
        {"2 EXP + *", "2e+", ""},
        {"2 EXP 3 * 2 =", "4000", "_ 2e3; * 2; = 4000"},
        {"3. =", "3", "= 3"},
        {"1.50 =", "1.5", "= 1.5"},
        {"2 EXP 3 =", "2000", "= 2000"},
        {"5 + 3 = + 2 =", "10", "_ 5; + 3; = 8; _ 8; + 2; = 10"}, // a new chain from the result
        {"9 EXP 307 * 100 =", "ERROR"},                           // overflow
        {"1 EXP - 200 * 1 EXP - 200 =", "0"},                     // underflow is no error
        {"2 - 5 =", "-3"},
        {"2 EXP - 3 =", "2e-003"},
    };
    for (const KeyCase& row : rows) ExpectCase(row);
}

// The accumulator is compared exactly because it must equal the number read back from the display.
// 99999 * 999999 is 99998900001, but it shows as 9.99989e+010 and so continues as 99998900000. For
// -2 / 3 the minus uses one of the eleven characters, which leaves one digit fewer than 2 / 3 has.
TEST(Arithmetic, TheAccumulatorHoldsExactlyTheDisplayedValue) {
    struct Row {
        const char* keys;
        double accum;
        const char* pending;
    };
    const Row rows[] = {
        {"1 / 3 *", 0.333333333, "*"},
        {"2 / 3 +", 0.666666667, "+"},
        {"2 +/- / 3 +", -0.66666666, "+"},
        {"99999 * 999999 =", 99998900000.0, ""},
        {"12345.678901234 +", 12345.6789, "+"},
        {"1 / 0 +", 0.0, "+"}, // after "ERROR" the accumulator is 0 and + stays pending
        {"0 / 0 =", 0.0, ""},
        {"12 + -", 12.0, "-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        Session s;
        s.Press(row.keys);
        EXPECT_EQ(s.calc.m_dAccum, row.accum);
        EXPECT_EQ(Pending(s.calc), row.pending);
        EXPECT_EQ(s.calc.m_bNewEntry, 1);
        EXPECT_EQ(s.calc.m_bPoint, 0);
        EXPECT_EQ(s.calc.m_bExpMode, 0);
    }
}

TEST(Arithmetic, ReplacingAnOperatorChangesNothingButTheOperator) {
    Session s;
    s.Press("12 +");
    Snapshot expected = s.Snap();
    s.Press("-");
    // Only these two flags are edited in the earlier snapshot, so a change to anything else it
    // compares fails the test.
    expected.state.m_bOpAdd = 0;
    expected.state.m_bOpSub = 1;
    EXPECT_EQ(s.Snap(), expected);
}

TEST(Arithmetic, AnErrorLocksTheKeysUntilClear) {
    Session s;
    s.Press("1 / 0 =");
    EXPECT_EQ(s.calc.m_bError, 1);
    const Snapshot locked = s.Snap();
    // These keys must leave the locked state as it is; the 5 after C is then accepted only because
    // C has lifted the lock.
    s.Press("5 . EXP +/- + - * / = % sqrt MC MR M+ M-");
    EXPECT_EQ(s.Snap(), locked);
    s.Press("C 5 =");
    EXPECT_EQ(s.mem.display, "5");
    EXPECT_EQ(s.calc.m_bError, 0);
}

TEST(Arithmetic, EvaluationKeepsCountersMemoryAndUnit) {
    Session s;
    s.Press("4 M+ mbar 123 EXP 45 +");
    // The + evaluates the entry but leaves its digit counts, 3 for 123 and 2 for 45. They are
    // stale from here on, so whatever starts the next number has to reset them.
    EXPECT_EQ(s.calc.m_nMantDigits, 3);
    EXPECT_EQ(s.calc.m_nExpDigits, 2);
    EXPECT_EQ(s.calc.m_dMemory, 4.0);
    EXPECT_EQ(s.calc.m_bUnitMbar, 1);
}

} // namespace
} // namespace kesvo::test
