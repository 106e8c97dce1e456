// The display codec against the C library on the same values: FormatNumber against
// snprintf("%.9e") and std::to_chars each followed by the same trim, and ParseNumber
// against strtod on the texts that FormatNumber makes. One item is one value.
#include "bench_values.h"
#include "calc_engine.h"
#include "display_codec.h"
#include "memory_window.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace kesvo::bench {
namespace {

constexpr int kDecimals = 9;
constexpr std::size_t kTextBufferSize = 32;

void BM_FormatNumber(benchmark::State& state) {
    const auto& values = CodecValues();
    CMemoryWindow window;
    CCalcEngine engine(window);
    for (auto _ : state) {
        for (double x : values) {
            std::string text = engine.FormatNumber(x);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

// The baselines print into a buffer and trim a string that keeps its capacity from value
// to value, so that they pay for no allocation: a lean use of the C library.
template <class Print> void RunPrintAndTrim(benchmark::State& state, Print print) {
    const auto& values = CodecValues();
    std::string text;
    text.reserve(kTextBufferSize);
    bool error = false;
    for (auto _ : state) {
        for (double x : values) {
            char buf[kTextBufferSize];
            text.assign(buf, print(buf, x));
            text = codec::Trim(std::move(text), error);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_Snprintf(benchmark::State& state) {
    RunPrintAndTrim(state, [](char* buf, double x) {
        return static_cast<std::size_t>(std::snprintf(buf, kTextBufferSize, "%.9e", x));
    });
}

void BM_ToChars(benchmark::State& state) {
    RunPrintAndTrim(state, [](char* buf, double x) {
        const auto result =
            std::to_chars(buf, buf + kTextBufferSize, x, std::chars_format::scientific, kDecimals);
        return static_cast<std::size_t>(result.ptr - buf);
    });
}

void BM_ParseNumber(benchmark::State& state) {
    const auto& texts = CodecTexts();
    for (auto _ : state) {
        for (const std::string& text : texts) benchmark::DoNotOptimize(CCalcEngine::ParseNumber(text));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void BM_Strtod(benchmark::State& state) {
    const auto& texts = CodecTexts();
    for (auto _ : state) {
        for (const std::string& text : texts) {
            char* end = nullptr;
            benchmark::DoNotOptimize(std::strtod(text.c_str(), &end));
            benchmark::DoNotOptimize(end);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

BENCHMARK(BM_FormatNumber);
BENCHMARK(BM_Snprintf);
BENCHMARK(BM_ToChars);
BENCHMARK(BM_ParseNumber);
BENCHMARK(BM_Strtod);

} // namespace
} // namespace kesvo::bench
