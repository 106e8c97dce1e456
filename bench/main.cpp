// kesvo-bench: Google Benchmark's console output, then the ratios that the figures are
// judged by (medians when --benchmark_repetitions is given). Exits with 1 when a
// benchmark stopped with an error.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Target {
    const char* name;
    const char* baseline;
    double limit; // the largest ratio that meets the target
};

constexpr Target kTimeTargets[] = {
    {"BM_FormatNumber", "BM_Snprintf", 0.5},
    {"BM_FormatNumber", "BM_ToChars", 0.0}, // no target: shown for reference
    {"BM_ParseNumber", "BM_Strtod", 0.5},
};
constexpr const char* kKeyStream = "BM_KeyStream";
constexpr double kKeysPerSecondTarget = 5e6;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Benchmark 1.8 replaced the flag error_occurred by the state skipped (an error, or a
// skip asked for with SkipWithMessage); this builds with both.
template <typename Run> bool EndedWithError(const Run& run) {
    if constexpr (requires { run.skipped; })
        return run.skipped == decltype(run.skipped)::SkippedWithError;
    else
        return run.error_occurred;
}

template <typename Run> bool HasNoFigures(const Run& run) {
    if constexpr (requires { run.skipped; })
        return run.skipped != decltype(run.skipped)::NotSkipped;
    else
        return run.error_occurred;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (EndedWithError(run)) m_failed = true;
            if (HasNoFigures(run)) continue;
            // With --benchmark_report_aggregates_only only the aggregates arrive: take the median.
            const bool single = run.run_type == Run::RT_Iteration;
            if (!single && run.aggregate_name != "median") continue;
            Figures& f = (single ? m_runs : m_medians)[run.run_name.function_name];
            f.time.push_back(run.GetAdjustedRealTime());
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end()) f.itemsPerSecond.push_back(items->second.value);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n");
        for (const Target& t : kTimeTargets) {
            const Figures* a = Find(t.name);
            const Figures* b = Find(t.baseline);
            if (!a || !b) continue;
            const double ratio = Median(a->time) / Median(b->time);
            if (t.limit > 0)
                std::printf("%-16s / %-12s %6.3f  (target <= %.2f: %s)\n", t.name, t.baseline, ratio, t.limit,
                            ratio <= t.limit ? "met" : "MISSED");
            else
                std::printf("%-16s / %-12s %6.3f\n", t.name, t.baseline, ratio);
        }
        if (const Figures* k = Find(kKeyStream); k && !k->itemsPerSecond.empty()) {
            const double keys = Median(k->itemsPerSecond);
            std::printf("%-31s %6.2f M keys/s  (target >= %.0f M: %s)\n", kKeyStream, keys / 1e6,
                        kKeysPerSecondTarget / 1e6, keys >= kKeysPerSecondTarget ? "met" : "MISSED");
        }
        std::fflush(stdout);
    }

    bool Failed() const { return m_failed; }

private:
    struct Figures {
        std::vector<double> time; // per iteration
        std::vector<double> itemsPerSecond;
    };

    const Figures* Find(const std::string& name) const {
        for (const auto* figures : {&m_medians, &m_runs}) {
            const auto it = figures->find(name);
            if (it != figures->end() && !it->second.time.empty()) return &it->second;
        }
        return nullptr;
    }

    bool m_failed = false;
    std::map<std::string, Figures> m_runs;
    std::map<std::string, Figures> m_medians;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                 : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0; // a benchmark that stopped with an error fails the run
}
