#include "bench_values.h"

#include "display_codec.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace kesvo::bench {
namespace {

// splitmix64: a fixed, portable sequence, so every run and every machine sees the same values.
class Sequence {
public:
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }

private:
    std::uint64_t m_state = 20261220;
};

// Mantissas that the magnitude sweep cycles through: short, full-length, and on a tie.
constexpr double kMantissas[] = {1.0,          1.2345678912345, 9.87654321, 5.5, 3.14159265358979,
                                 7.0000000005, 2.0000000015};

std::vector<double> MakeValues() {
    std::vector<double> v;
    Sequence seq;
    const auto add = [&v](double x) {
        if (std::isfinite(x) && x != 0.0) v.push_back(x);
    };

    // Every decimal magnitude, subnormals included; the sign alternates.
    for (int e = -323; e <= 308; ++e) {
        const double m = kMantissas[static_cast<std::size_t>(e + 323) % std::size(kMantissas)];
        const double x = m * std::pow(10.0, e);
        add((e & 1) ? -x : x);
    }

    // Ties of the last printed digit and the doubles just below them: the tenth decimal
    // of the fixed form, the tenth significant digit of the scientific form.
    for (int k = 0; k < 60; ++k) {
        const double fixedTie =
            (static_cast<double>(seq.Below(100000000000000)) + 0.5) / 1e9 / std::pow(10.0, k % 6);
        add(fixedTie);
        add(-std::nextafter(fixedTie, 0.0));
        const double sciTie = (static_cast<double>(1000000000 + seq.Below(9000000000)) + 0.5) *
                              std::pow(10.0, static_cast<int>(seq.Below(600)) - 300 - 9);
        add(sciTie);
        add(-std::nextafter(sciTie, 0.0));
    }

    // Where the display switches form or a carry runs through every digit.
    for (double x :
         {1e10, std::nextafter(1e10, 1e11), 9999999999.5, 10000000001.0, 0.01, std::nextafter(0.01, 0.0),
          0.0099999999996, 0.00999, 99999.99999999, 9.9999999995, 999999999.99999999, 99998900001.0}) {
        add(x);
        add(-x);
    }

    // What the keys produce: fractions, roots, products, unit conversions.
    for (int k = 1; k <= 30; ++k) {
        add(k / 3.0);
        add(-k / 7.0);
        add(std::sqrt(static_cast<double>(k)));
        add(k * 101325.0);
        add(k * 133.32236842105263 / 100.0);
        add(static_cast<double>(seq.Below(10000000000)));
        add(-static_cast<double>(seq.Below(1000000)) / 1000.0);
    }

    // Tiny and huge: subnormals and the top of the range.
    for (int k = 1; k <= 20; ++k) {
        add(std::numeric_limits<double>::denorm_min() * k * k * k);
        add(-std::numeric_limits<double>::max() / k);
    }
    add(std::numeric_limits<double>::min());
    add(std::nextafter(std::numeric_limits<double>::min(), 0.0));

    // Mixed order, so that no benchmark gains from runs of alike values.
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[seq.Below(i)]);
    return v;
}

} // namespace

const std::vector<double>& CodecValues() {
    static const std::vector<double> values = MakeValues();
    return values;
}

const std::vector<std::string>& CodecTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        bool error = false;
        for (double x : CodecValues()) t.push_back(codec::Format(x, error));
        return t;
    }();
    return texts;
}

} // namespace kesvo::bench
