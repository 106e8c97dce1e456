// Start state, clear keys and number entry.
#include "session.h"

#include <cmath>

namespace kesvo::test {
namespace {

TEST(StartState, ShowsZeroInPaWithNothingPending) {
    Session s;
    EXPECT_EQ(s.mem.display, "0");
    EXPECT_EQ(s.mem.memoryDisplay, "0");
    EXPECT_EQ(s.mem.CheckedUnit(), 0);
    EXPECT_EQ(g_bFirstInit, 0);
    const CCalcEngine& c = s.calc;
    EXPECT_EQ(c.m_strDisplay, "0");
    EXPECT_EQ(Pending(c), "");
    // With flags of 0 or 1, a sum of 1 means that exactly one unit is selected; the next check
    // says which.
    EXPECT_EQ(c.m_bUnitPa + c.m_bUnitMbar + c.m_bUnitTorr + c.m_bUnitAtm, 1);
    EXPECT_EQ(c.m_bUnitPa, 1);
    EXPECT_EQ(c.m_dAccum, 0.0);
    EXPECT_EQ(c.m_dMemory, 0.0);
    EXPECT_TRUE(s.mem.tape.empty());
}

TEST(StartState, OnlyTheFirstInitialisationTouchesTheUnitButtons) {
    Session s;
    s.Press("5 M+ atm 2 + 3");
    // Torr is set by hand because it is neither the engine's current unit, atm, nor Pa, to which
    // the initialisation returns. Any write to the buttons would therefore show. Afterwards engine
    // and window disagree on purpose: the engine holds Pa, the window still Torr.
    s.mem.unitChecked = {false, false, true, false};
    s.calc.InitCalculatorState(); // g_bFirstInit is now 0
    EXPECT_EQ(s.mem.CheckedUnit(), 2);
    EXPECT_EQ(s.calc.m_bUnitPa, 1);
    EXPECT_EQ(s.calc.m_bUnitAtm, 0);
    EXPECT_EQ(s.mem.display, "0");
    EXPECT_EQ(s.mem.memoryDisplay, "0");
    EXPECT_EQ(Pending(s.calc), "");
    EXPECT_EQ(s.calc.m_dMemory, 0.0);
}

TEST(NumberEntry, KeysShowTheTypedText) {
    // Typed text and results follow different rules. A number being typed keeps its zeros and
    // point under the sign key, so 1.50 becomes -1.50, while a result is trimmed again:
    // 0.333333333 already fills eleven characters, so the minus pushes out the last 3. The rows
    // that begin a number with a point after a full one guard the counters: with a count of 10
    // left from 1234567890, the 5 of ".5" would be refused.
    const KeyCase rows[] = {
        {"0 0 7", "7"},
        {"12345678901", "1234567890"}, // the eleventh digit is refused
        {". 5", "0.5"},
        {"1 . . 2", "1.2"},
        {"1 . 2 EXP 5", "1.2e5"},
        {"1 EXP + 1234", "1e+123"}, // the fourth exponent digit is refused
        {"1 EXP - 5", "1e-5"},
        {"1 EXP - 5 =", "1e-005"},
        {"1 EXP + *", "1e+"},
        {"2 EXP 3", "2e3"}, // the exponent sign is optional
        {"2 EXP 3 +", "2000"},
        {"EXP", "0"},
        {"+/-", "0"},
        {"0 . EXP 1", "0.e1"},
        {"2 EXP + 5 +/-", "-2e+5"},
        {"2 EXP + 5 +/- +/-", "2e+5"},
        {"5 + 3 = 7", "7"},
        {"5 + 3 = . 5", "0.5"},
        {"5 + 3 = EXP", "8"},
        {"5 + 3 = +/-", "-8"},
        {"5 + 3 = +/- 2", "2"}, // still a result: the digit starts a new number
        {"12345.6789012 +/-", "-12345.67890"},
        // "+/-" on a number being typed only flips the sign: nothing typed is trimmed.
        {"1 . 5 0 +/-", "-1.50"},
        {"1 . +/-", "-1."},
        {"1 . +/- 5", "-1.5"},
        {"0 . +/- 5", "-0.5"},
        {"1 . +/- 5 =", "-1.5"},
        {"0 . +/- 5 +/-", "0.5"},
        // On a result the sign key trims, as every result is shown.
        {"1 . 5 0 = +/-", "-1.5"},
        {"1 / 3 = +/-", "-0.33333333"}, // the minus takes a place of the eleven
        // A point that starts a new number starts its digit count afresh.
        {"1234567890 + . 5", "0.5"},
        {"1234567890 + . 12345678901", "0.1234567890"},
        {"1 EXP 123 = . 5 EXP 1", "0.5e1"},
        // Clear keys.
        {"5 + 3 C 2 =", "7"},
        {"5 + 3 AC 2 =", "2"},
        {"2 EXP + C", "0"},
        {"2 EXP + C 3 * 2 =", "6"},
        {"1 EXP 123 C . 5 EXP 1", "0.5e1"}, // C starts the exponent's digit count afresh
    };
    for (const KeyCase& row : rows) ExpectCase(row);
}

TEST(NumberEntry, CountersCountAcceptedDigitKeys) {
    struct Row {
        const char* keys;
        int mant, exp;
    };
    // Leading zeros, the point and refused digits do not count, but a typed trailing zero does: "0
    // 0 7" counts 1, "1 . 5 0" counts 3 and eleven digits count 10. The zero shown before a
    // leading point is not counted either.
    const Row rows[] = {
        {"7", 1, 0},          {"0 0 7", 1, 0},      {"1 . 5 0", 3, 0},
        {". 5", 1, 0},        {"1 EXP + 12", 1, 2}, {"12345678901", 10, 0},
        {"1 EXP 1234", 1, 3}, {"5 + 3 = 7", 1, 0},  {"9 = C", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        Session s;
        s.Press(row.keys);
        EXPECT_EQ(s.calc.m_nMantDigits, row.mant);
        EXPECT_EQ(s.calc.m_nExpDigits, row.exp);
    }
}

TEST(NumberEntry, SignOnAResultKeepsTheAccumulator) {
    Session s;
    s.Press("5 + 3 = +/-");
    // Only the display changes sign: it shows -8 while the accumulator keeps 8, so the two may
    // differ after a result.
    EXPECT_EQ(s.calc.m_dAccum, 8.0);
    EXPECT_EQ(s.calc.m_bNewEntry, 1);
}

TEST(NumberEntry, TypedSignedValuesParseAsTyped) {
    Session s;
    s.Press("0 . +/- 5 +");
    EXPECT_EQ(s.calc.m_dAccum, -0.5);
    s.Press("1 . 5 0 +/- =");
    EXPECT_EQ(s.calc.m_dAccum, -2.0);
    // The tape keeps the operand as typed, "-1.50", whereas the result is trimmed. The sum is -0.5
    // + -1.5 = -2, exact in binary, so plain equality holds.
    EXPECT_EQ(s.Tape(), "_ -0.5; + -1.50; = -2");
}

TEST(NumberEntry, DigitZeroOnAResultOfZeroKeepsTheResult) {
    Session s;
    s.Press("2 - 2 = 0");
    EXPECT_EQ(s.mem.display, "0");
    // The flag stays set although a digit was pressed, so the display still counts as a result and
    // not as a number being typed.
    EXPECT_EQ(s.calc.m_bNewEntry, 1);
}

TEST(NumberEntry, EnterDigitIgnoresValuesThatAreNoDigit) {
    Session s;
    s.Press("1");
    const Snapshot before = s.Snap();
    // Called directly because the digit keys give only 0 to 9; 10 and -1 are the nearest values
    // outside that range.
    s.calc.EnterDigit(10);
    s.calc.EnterDigit(-1);
    EXPECT_EQ(s.Snap(), before);
}

TEST(ClearKeys, KeepMemoryUnitAndTape) {
    for (const char* clear : {"C", "AC"}) {
        SCOPED_TRACE(clear);
        Session s;
        // Ending on EXP leaves a half-typed number, so the exponent mode and the digit count
        // checked below have something to reset.
        s.Press("7 M+ mbar 2 + 3 EXP");
        const std::deque<std::string> tape = s.mem.tape;
        s.Press(clear);
        EXPECT_EQ(s.mem.display, "0");
        EXPECT_EQ(s.mem.memoryDisplay, "7");
        EXPECT_EQ(s.calc.m_dMemory, 7.0);
        EXPECT_EQ(s.calc.m_bUnitMbar, 1);
        EXPECT_EQ(s.mem.CheckedUnit(), 1);
        EXPECT_EQ(s.mem.tape, tape);
        EXPECT_EQ(s.calc.m_bExpMode, 0);
        EXPECT_EQ(s.calc.m_nMantDigits, 0);
    }
}

TEST(ClearKeys, ClearKeepsTheChainAllClearEndsIt) {
    Session c;
    c.Press("5 + 3 C");
    EXPECT_EQ(c.calc.m_dAccum, 5.0);
    EXPECT_EQ(Pending(c.calc), "+");
    Session ac;
    ac.Press("5 + 3 AC");
    EXPECT_EQ(ac.calc.m_dAccum, 0.0);
    // The sign needs its own check because -0.0 == 0.0 holds, so the comparison above would accept
    // a negative zero.
    EXPECT_FALSE(std::signbit(ac.calc.m_dAccum));
    EXPECT_EQ(Pending(ac.calc), "");
}

TEST(ClearKeys, LeaveTheErrorState) {
    for (const char* clear : {"C", "AC"}) {
        SCOPED_TRACE(clear);
        Session s;
        s.Press("1 / 0 =");
        // If the division had not set the error, the checks after the clear key would prove
        // nothing, so the test stops here.
        ASSERT_EQ(s.calc.m_bError, 1);
        s.Press(clear);
        EXPECT_EQ(s.calc.m_bError, 0);
        EXPECT_EQ(s.mem.display, "0");
        s.Press("5 =");
        EXPECT_EQ(s.mem.display, "5");
    }
}

} // namespace
} // namespace kesvo::test
