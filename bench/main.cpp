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

class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) m_failed = true;
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            m_seconds[name].push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end()) m_itemsPerSecond[name].push_back(items->second.value);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n");
        for (const Target& t : kTimeTargets) {
            if (!m_seconds.count(t.name) || !m_seconds.count(t.baseline)) continue;
            const double ratio = Median(m_seconds[t.name]) / Median(m_seconds[t.baseline]);
            if (t.limit > 0)
                std::printf("%-16s / %-12s %6.3f  (target <= %.2f: %s)\n", t.name, t.baseline, ratio, t.limit,
                            ratio <= t.limit ? "met" : "MISSED");
            else
                std::printf("%-16s / %-12s %6.3f\n", t.name, t.baseline, ratio);
        }
        if (m_itemsPerSecond.count(kKeyStream)) {
            const double keys = Median(m_itemsPerSecond[kKeyStream]);
            std::printf("%-31s %6.2f M keys/s  (target >= %.0f M: %s)\n", kKeyStream, keys / 1e6,
                        kKeysPerSecondTarget / 1e6, keys >= kKeysPerSecondTarget ? "met" : "MISSED");
        }
        std::fflush(stdout);
    }

    bool Failed() const { return m_failed; }

private:
    bool m_failed = false;
    std::map<std::string, std::vector<double>> m_seconds;
    std::map<std::string, std::vector<double>> m_itemsPerSecond;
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
