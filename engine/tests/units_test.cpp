// Pressure units: the factors, the conversion of the display and the unit buttons.
#include "session.h"
#include "units.h"

#include "display_codec.h"

#include <bit>
#include <cstdint>

namespace kesvo::test {
namespace {

TEST(UnitFactors, HaveTheirExactBitPatterns) {
    struct Row {
        double value;
        std::uint64_t bits;
    };
    // Bits are compared because a factor that is off by one unit in the last place could still
    // give the same display text for many values.
    const Row rows[] = {
        {units::kMbarPerPa, 0x3F847AE147AE147B},      {units::kTorrPerPa, 0x3F7EB851EB851EB8},
        {units::kPaPerMbar, 0x4059000000000000},      {units::kTorrPerMbar, 0x3FE8000000000000},
        {units::kPaPerTorr, 0x4060AAAAAAAAAAAB},      {units::kMbarPerTorr, 0x3FF5555555555555},
        {units::kPaPerAtm, 0x40F8BC51F624D4B0},       {units::kMbarPerAtm, 0x408FA95EABB44370},
        {units::kTorrPerAtm, 0x4087BF0700C73294},     {units::kAtmPerMegaPa, 0x4023BD70A3D70A3D},
        {units::kAtmPerKiloTorr, 0x3FF50E5604189375}, {units::kMicro, 0x3EB0C6F7A0B5ED8D},
        {units::kTenThousandth, 0x3F1A36E2EB1C432D},  {units::kMilli, 0x3F50624DD2F1A9FC},
    };
    for (const Row& row : rows) EXPECT_EQ(std::bit_cast<std::uint64_t>(row.value), row.bits) << row.value;
    // 1 atm must give the same double in Pa directly and by way of mbar, before any cut for the
    // display.
    EXPECT_EQ(units::kPaPerAtm, 100.0 * units::kMbarPerAtm);
}

TEST(UnitFactors, IntoAtmRoundsTwice) {
    struct Row {
        double value;
        units::Unit from;
        const char* shown;
        double combined; // the single factor that would round once
    };
    // In exact decimal arithmetic each product lies halfway between two texts of nine decimals:
    // 933209.65 x 1e-6 x 9.87 is 9.2107792455. The last bit of the double therefore decides
    // whether the display ends in 5 or 6, which makes the number of roundings visible.
    const Row rows[] = {
        {933209.65, units::kPa, "9.210779245", 9.87e-6},
        {1424.1765, units::kMbar, "1.405662205", 9.87e-4},
        {86.902625, units::kTorr, "0.114363855", 1.316e-3},
    };
    for (const Row& row : rows) {
        bool error = false;
        EXPECT_EQ(codec::Format(units::Convert(row.value, row.from, units::kAtm), error), row.shown);
        // The rows matter only because one rounding shows a different last digit.
        EXPECT_NE(codec::Format(row.value * row.combined, error), row.shown);
    }
}

TEST(Units, ChangingTheUnitConvertsTheDisplay) {
    // A conversion starts from the text on the display, not from a hidden full value. 1 atm is
    // 101317.12259... Pa, cut to the eleven characters 101317.1225, and converting that back gives
    // 0.999999999. A minus sign takes one of the eleven, so -1 atm loses a decimal. Results below
    // 0.01 or above 1e10 switch to scientific form; both bounds themselves stay fixed, as 1 mbar
    // and mbar 100000000 Pa show.
    const KeyCase rows[] = {
        {"atm 1 Pa", "101317.1225"},
        {"atm 1 Pa atm", "0.999999999"},
        {"atm 1 mbar", "1013.171225"},
        {"atm 1 Torr", "759.8784194"},
        {"atm 1 +/- Pa", "-101317.122"},
        {"Torr 760 atm", "1.00016"},
        {"Torr 760 Pa", "101333.3333"},
        {"Torr 1 Pa", "133.3333333"},
        {"Torr 1 Pa Torr", "1"},
        {"Torr 1 mbar", "1.333333333"},
        {"mbar 1013.25 Pa", "101325"},
        {"101325 atm", "1.00007775"},
        {"101325 mbar", "1013.25"},
        {"101325 Torr", "759.9375"},
        {"1 atm", "9.87e-006"},
        {"1 atm Pa", "1"},
        {"1 Torr", "7.5e-003"},
        {"1 mbar", "0.01"},
        {"mbar 1 Torr", "0.75"},
        {"mbar 1 atm", "9.87e-004"},
        {"Torr 1 atm", "1.316e-003"},
        {"mbar 100000000 Pa", "10000000000"},
        {"mbar 200000000 Pa", "2e+010"},
        {"933209.65 atm", "9.210779245"},
        {"76524.75 atm", "0.755299283"}, // 10^-6 first, then 9.87
        {"mbar 1424.1765 atm", "1.405662205"},
        {"Torr 86.902625 atm", "0.114363855"},
        {"0 atm", "0"},
        {"3 Pa", "3"},
        {"1 / 0 = mbar", "ERROR"},
        {"2 EXP mbar", "2e"},
        {"2 EXP mbar 3", "2e3"},
        {"2 EXP mbar 3 Pa", "200000"},
        {"2 EXP + mbar 3 Pa", "200000"},
        {"9 EXP 999 mbar", "ERROR"},
        {"mbar 1.7 EXP 308 Pa", "ERROR"},
        {"0.0 EXP 999 mbar", "0"},
        {"100 mbar", "1"},
        {"100 mbar 5", "5"},
        {"100 mbar . 5", "0.5"},
        {"2 + 100 mbar =", "3", "_ 2; + 1; = 3"},
        // A converted value is an operand: the next operator uses it.
        {"2 + 100 mbar + 3 =", "6", "_ 2; + 1; + 3; = 6"},
    };
    for (const KeyCase& row : rows) ExpectCase(row);
}

TEST(Units, TheChosenUnitIsTheOnlyOneSetAndPushedIn) {
    struct Row {
        const char* keys;
        int unit;
    };
    // The unit changes even when the value cannot be converted or the conversion ends in ERROR,
    // and neither C nor AC resets it.
    const Row rows[] = {
        {"", 0},          {"mbar", 1},         {"Torr", 2},      {"atm", 3},       {"atm Pa", 0},
        {"mbar mbar", 1}, {"1 / 0 = Torr", 2}, {"2 EXP atm", 3}, {"Torr C AC", 2}, {"9 EXP 999 mbar", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        Session s;
        s.Press(row.keys);
        const CCalcEngine& c = s.calc;
        // Checking all the flags, not just the chosen one, catches an old unit that was left set.
        for (int u = 0; u < units::kUnitCount; ++u) EXPECT_EQ(c.*kUnitFlags[u], u == row.unit) << u;
        EXPECT_EQ(s.mem.CheckedUnit(), row.unit);
    }
}

TEST(Units, AConversionIsAResultAndChangesNothingElse) {
    Session s;
    // This gives the fields that must survive values other than their start values: 5 in memory, 2
    // in the accumulator, + pending and a decimal point typed. 3.5 x 0.01 then shows 0.035.
    s.Press("5 M+ 2 + 3 . 5");
    Snapshot expected = s.Snap();
    s.Press("mbar");
    EXPECT_EQ(s.mem.display, "0.035");
    // From here the old snapshot is edited field by field and compared whole, so a change to a
    // field not listed fails the test. The text is set twice because the window and the engine
    // each hold a copy.
    expected.display = expected.state.m_strDisplay = "0.035";
    expected.state.m_bUnitPa = 0;
    expected.state.m_bUnitMbar = 1;
    expected.checkedUnit = 1;
    expected.state.m_bNewEntry = 1;
    expected.state.m_bPoint = 0;
    expected.state.m_bOperandShown = 1;
    EXPECT_EQ(s.Snap(), expected); // accumulator, operator, memory, tape and counters kept
}

TEST(Units, WithoutAConversionOnlyTheUnitChanges) {
    // An error, a missing exponent sign and a missing exponent digit each leave no number to
    // convert. The new-entry flag must stay as it was too, so that a half-typed exponent can be
    // continued: 2 EXP mbar 3 becomes 2e3.
    for (const char* keys : {"1 / 0 =", "2 EXP", "2 EXP -"}) {
        SCOPED_TRACE(keys);
        Session s;
        s.Press(keys);
        Snapshot expected = s.Snap();
        s.Press("Torr");
        expected.state.m_bUnitPa = 0;
        expected.state.m_bUnitTorr = 1;
        expected.checkedUnit = 2;
        EXPECT_EQ(s.Snap(), expected);
    }
}

TEST(Units, TheCurrentUnitChangesNothing) {
    Session s;
    s.Press("atm 3");
    const Snapshot before = s.Snap();
    // The snapshot alone would miss a write of the same text or a needless read, so the window
    // calls are counted as well.
    const int calls = s.window.calls;
    s.Press("atm");
    EXPECT_EQ(s.Snap(), before);
    EXPECT_EQ(s.window.calls, calls);
}

} // namespace
} // namespace kesvo::test
