// Refused keys change nothing at all, and no key sequence breaks the state's invariants.
#include "entry_limits.h"
#include "session.h"

#include <random>
#include <string>
#include <vector>

namespace kesvo::test {
namespace {

TEST(RefusedKeys, ChangeNothingAndCallNoWindowOperation) {
    struct Row {
        const char* state;   // keys that lead to the state
        const char* refused; // keys each refused there
    };
    const Row rows[] = {
        {"1 / 0 =", "0 1 9 . EXP +/- + - * / = % sqrt MC MR M+ M-"}, // error
        {"9 + 4 +/- sqrt", "+ - * / = % 5 . MR M+"},                 // error over an operand
        {"", "0 EXP +/-"},                                           // a lone 0
        {"0 / 0 =", "0 EXP +/-"},                                    // a result of 0
        {"5 + 3 =", "EXP"},                                          // a result
        {"16 sqrt", "EXP"},
        {"1 .", ". "},
        {"1234567890", "0 1 9"}, // ten mantissa digits
        {"1 EXP 123", "0 5 . EXP"},
        {"2 EXP", "* / = % sqrt M+ M- . EXP"},       // awaiting the exponent sign
        {"2 EXP +", "+ - * / = % sqrt M+ M- . EXP"}, // awaiting an exponent digit
        {"", "Pa"},
        {"atm 1", "atm"},
        {"mbar 1 / 0 =", "mbar"},
    };
    for (const Row& row : rows) {
        std::istringstream keys{std::string(row.refused)};
        for (std::string key; keys >> key;) {
            SCOPED_TRACE(std::string("state: ") + row.state + ", key: " + key);
            Session s;
            s.Press(row.state);
            const Snapshot before = s.Snap();
            const int calls = s.window.calls;
            s.Key(key);
            EXPECT_EQ(s.Snap(), before);
            EXPECT_EQ(s.window.calls, calls);
        }
    }
}

void ExpectInvariants(const Session& s) {
    const CCalcEngine& c = s.calc;
    for (auto flag : kStateFlags) ASSERT_TRUE(c.*flag == 0 || c.*flag == 1);
    int operators = 0, units = 0;
    for (auto flag : kOperatorFlags) operators += c.*flag;
    for (auto flag : kUnitFlags) units += c.*flag;
    ASSERT_LE(operators, 1);
    ASSERT_EQ(units, 1);
    ASSERT_FALSE(c.m_bAwaitExpSign && c.m_bAwaitExpDigit);
    ASSERT_TRUE(!(c.m_bAwaitExpSign || c.m_bAwaitExpDigit) || c.m_bExpMode);
    ASSERT_LE(c.m_nMantDigits, kMaxMantissaDigits);
    ASSERT_LE(c.m_nExpDigits, kMaxExponentDigits);
    ASSERT_GE(c.m_nMantDigits, 0);
    ASSERT_GE(c.m_nExpDigits, 0);
    // An operand is always shown as a result: the next digit starts a new number.
    ASSERT_TRUE(!c.m_bOperandShown || c.m_bNewEntry);
    ASSERT_EQ(c.m_strDisplay, s.mem.display);
    ASSERT_EQ(s.mem.CheckedUnit(), c.CurrentUnit());
    ASSERT_LE(s.mem.tape.size(), 101u);
    if (!s.mem.tape.empty()) {
        ASSERT_EQ(s.mem.shownTapeLine, static_cast<int>(s.mem.tape.size()) - 1);
    }
    // Every line is checked once, when it is the newest.
    if (!s.mem.tape.empty()) {
        ASSERT_EQ(Session::DecodeTapeLine(s.mem.tape.back()).find('<'), std::string::npos)
            << s.mem.tape.back();
    }
}

TEST(Invariants, HoldAfterEveryKeyOfRandomSequences) {
    std::mt19937 rng(20261220);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kKeyNames) - 1);
    for (int run = 0; run < 200; ++run) {
        Session s;
        std::string keys;
        for (int k = 0; k < 300; ++k) {
            const std::string_view key = kKeyNames[pick(rng)].name;
            keys += ' ';
            keys += key;
            s.Key(key);
            ExpectInvariants(s);
            if (::testing::Test::HasFatalFailure()) {
                ADD_FAILURE() << "after keys:" << keys;
                return;
            }
        }
    }
}

} // namespace
} // namespace kesvo::test
