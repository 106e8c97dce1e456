// A mixed stream of keys through the engine on the in-memory window, with the tape full:
// entry with a point and an exponent, the four operators, "＝", "％", "√", "+/-", the
// memory keys and a round trip through the four units. One item is one key.
#include "calc_engine.h"
#include "memory_window.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <iterator>

namespace kesvo::bench {
namespace {

using Key = void (CCalcEngine::*)();
using E = CCalcEngine;

// One round; it starts and ends in a state where every key of the next round is taken,
// so no key is a cheap refusal.
constexpr Key kRound[] = {
    &E::OnAllClear,  &E::OnDigit1,   &E::OnDigit2,  &E::OnDigit3, &E::OnPoint,  &E::OnDigit4,
    &E::OnDigit5,                                                              // 123.45
    &E::OnAdd,       &E::OnDigit6,   &E::OnDigit7,  &E::OnDigit8,              // + 678
    &E::OnMul,       &E::OnDigit9,   &E::OnPoint,   &E::OnDigit1, &E::OnEqual, // × 9.1 =
    &E::OnSqrt,      &E::OnMemAdd,                                             // √ M+
    &E::OnUnitMbar,  &E::OnUnitTorr, &E::OnUnitAtm, &E::OnUnitPa,              // units
    &E::OnDiv,       &E::OnDigit7,   &E::OnSub,     &E::OnDigit2, &E::OnPoint,  &E::OnDigit5,
    &E::OnEqual,  // ÷ 7 − 2.5 =
    &E::OnMemSub, // M-
    &E::OnDigit4,    &E::OnExp,      &E::OnAdd,     &E::OnDigit3, &E::OnMul,    &E::OnDigit2,
    &E::OnEqual,                                                                               // 4e+3 × 2 =
    &E::OnMemRecall, &E::OnAdd,      &E::OnDigit1,  &E::OnEqual,                               // MR + 1 =
    &E::OnDigit2,    &E::OnDigit0,   &E::OnDigit0,  &E::OnMul,    &E::OnDigit5, &E::OnPercent, // 200 × 5 %
    &E::OnSign,      &E::OnSub,      &E::OnDigit9,  &E::OnDigit9, &E::OnEqual,                 // +/- − 99 =
    &E::OnClear,     &E::OnMemClear,
};
constexpr std::size_t kTapeLines = 101; // the tape's limit: from then on each line drops the oldest

void RunRound(CCalcEngine& engine) {
    for (Key key : kRound) (engine.*key)();
}

void BM_KeyStream(benchmark::State& state) {
    g_bFirstInit = 1;
    CMemoryWindow window;
    CCalcEngine engine(window);
    engine.InitCalculatorState();
    while (window.tape.size() < kTapeLines) {
        RunRound(engine);
        if (engine.m_bError != 0) {
            state.SkipWithError("the key stream ran into ERROR: the figure would count refused keys");
            return;
        }
    }
    for (auto _ : state) {
        RunRound(engine);
        benchmark::DoNotOptimize(engine.m_dAccum);
    }
    if (engine.m_bError != 0 || window.tape.size() != kTapeLines)
        state.SkipWithError("the key stream went astray");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(kRound)));
}

BENCHMARK(BM_KeyStream);

} // namespace
} // namespace kesvo::bench
