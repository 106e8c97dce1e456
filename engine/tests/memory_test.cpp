// The memory register: MC, MR, M+ and M-.
#include "session.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace kesvo::test {
namespace {

// ExpectCase runs each row in a new Session, so no row inherits a register value; the fourth
// column is the memory display. After a typed number M+ first completes the pending operation, so
// 2 + 3 M+ adds 5. On a value that is already a result it adds without a new tape line, as in 1
// EXP 308 M+ M+.
TEST(Memory, KeysShowTheRegister) {
    const KeyCase rows[] = {
        {"5 M+", "5", "= 5", "5"},
        {"5 M+ 3 M+ MR", "8", "= 5; = 3", "8"},
        {"10 M-", "10", "= 10", "-10"},
        {"5 M+ 2 M-", "2", "= 5; = 2", "3"},
        {"2 + 3 M+", "5", "_ 2; + 3; = 5", "5"},
        {"3 + M+ 4 =", "7", "_ 3; + 4; = 7", "3"}, // + stays pending through M+
        {"5 M+ MR 2", "2", "= 5", "5"},
        // MR ends the number being typed: the next digit starts a new one.
        {"5 M+ C MR 2", "2", "= 5", "5"},
        {"5 M+ C 1 . 2 MR 3", "3", "= 5", "5"},
        {"5 M+ C 1 . 2 MR . 5", "0.5", "= 5", "5"},
        {"9999999999 M+ 0.5 M+", "0.5", "= 9999999999; = 0.5", "9999999999"},
        {"9999999999 M+ 0.5 M+ 0.5 M+", "0.5", "= 9999999999; = 0.5; = 0.5", "10000000000"},
        {"1 EXP 308 M+", "1e+308", "= 1e+308", "1e+308"},
        {"1 EXP 308 M+ M+", "1e+308", "= 1e+308", "ERROR"},
        {"5 M+ MC", "5", "= 5", "0"},
        {"MC", "0", "", "0"},
        {"MR", "0", "", "0"},
        {"1 / 3 M+ MR", "0.333333333", "_ 1; / 3; = 0.333333333", "0.333333333"},
        // An evaluation that ends in ERROR adds 0.
        {"5 M+ 1 / 0 M+", "ERROR", "= 5; _ 1; / 0; = ERROR", "5"},
    };
    for (const KeyCase& row : rows) ExpectCase(row);
}

TEST(Memory, KeepsFullPrecision) {
    Session s;
    s.Press("9999999999 M+ 0.5 M+");
    // The point of 9999999999.5 is already its eleventh character, so the display cuts off the .5
    // and only the register can show it was kept. The value is exact in a double, so plain
    // equality works.
    EXPECT_EQ(s.calc.m_dMemory, 9999999999.5);
}

TEST(Memory, RecallEndsTheNumberAndIsAnOperand) {
    Session s;
    // EXP leaves the entry in exponent mode waiting for a sign; MR has to drop these flags along
    // with the unfinished 2e.
    s.Press("5 M+ C 2 EXP MR");
    EXPECT_EQ(s.mem.display, "5");
    EXPECT_EQ(s.calc.m_bNewEntry, 1);
    EXPECT_EQ(s.calc.m_bExpMode, 0);
    EXPECT_EQ(s.calc.m_bAwaitExpSign, 0);
    EXPECT_EQ(s.calc.m_bPoint, 0);
    s.Press("+ 3 =");
    EXPECT_EQ(s.mem.display, "8"); // the + was an operator, not an exponent sign
    EXPECT_EQ(s.Tape(), "= 5; _ 5; + 3; = 8");
}

TEST(Memory, RecallTouchesNeitherAccumulatorNorTape) {
    Session s;
    s.Press("5 M+ 7 + 1");
    const Snapshot before = s.Snap();
    s.Press("MR");
    EXPECT_EQ(std::bit_cast<std::uint64_t>(s.calc.m_dAccum),
              std::bit_cast<std::uint64_t>(before.state.m_dAccum));
    EXPECT_EQ(s.Snap().tape, before.tape);
    EXPECT_EQ(Pending(s.calc), "+");
}

TEST(Memory, AnInfiniteMemoryIsAnErrorUntilCleared) {
    Session s;
    // 1e308 + 1e308 exceeds the largest double, about 1.8e308, so the second M+ makes the register
    // infinite.
    s.Press("1 EXP 308 M+ M+");
    EXPECT_EQ(s.calc.m_bError, 1);
    EXPECT_TRUE(std::isinf(s.calc.m_dMemory));
    s.Press("MC MR");
    EXPECT_EQ(s.mem.memoryDisplay, "ERROR"); // refused while the error stands
    // C lifts the error but leaves the register infinite, so MR raises the error again and MC
    // needs another C first.
    s.Press("C MR");
    EXPECT_EQ(s.mem.display, "ERROR");
    EXPECT_EQ(s.calc.m_bError, 1);
    s.Press("C MC");
    EXPECT_EQ(s.mem.memoryDisplay, "0");
    EXPECT_EQ(s.calc.m_dMemory, 0.0);
}

} // namespace
} // namespace kesvo::test
