// The four pressure units and the factors that convert a displayed value between them.
// These are the calculator's own unit values (1 Torr = 400/3 Pa, 1 atm = 10^6/1316 Torr),
// not the standard ones; every factor is written once here and read by one loop.
#pragma once

#include "resource.h"

#include <array>
#include <optional>
#include <string_view>

namespace kesvo::units {

// Unit indices, in button and menu order.
enum Unit : int { kPa = 0, kMbar = 1, kTorr = 2, kAtm = 3 };
inline constexpr int kUnitCount = 4;
// Their names, as the keys and kesvo-keys write them, and their buttons, in the same order.
inline constexpr std::array<std::string_view, kUnitCount> kUnitNames{"Pa", "mbar", "Torr", "atm"};
inline constexpr std::array<int, kUnitCount> kUnitButtonIds{IDC_UNIT_PA, IDC_UNIT_MBAR, IDC_UNIT_TORR,
                                                            IDC_UNIT_ATM};

// Single factors.
inline constexpr double kMbarPerPa = 0.01;
inline constexpr double kTorrPerPa = 0.0075;
inline constexpr double kPaPerMbar = 100.0;
inline constexpr double kTorrPerMbar = 0.75;
inline constexpr double kPaPerTorr = 133.33333333333334;
inline constexpr double kMbarPerTorr = 1.3333333333333333;
// One unit in the last place above the double nearest to 10^8/987: the product
// 100 x kMbarPerAtm, so that atm -> Pa and atm -> mbar -> Pa agree.
inline constexpr double kPaPerAtm = 101317.12259371835;
inline constexpr double kMbarPerAtm = 1013.1712259371834;
inline constexpr double kTorrPerAtm = 759.8784194528876;

// Into atm: a power of ten first, then the mantissa of the factor. Two roundings, not one
// combined factor, whose last bit differs for some values and can show on the display.
inline constexpr double kMicro = 1e-6;
inline constexpr double kTenThousandth = 1e-4;
inline constexpr double kMilli = 1e-3;
inline constexpr double kAtmPerMegaPa = 9.87;    // atm per 10^6 Pa, also per 10^4 mbar
inline constexpr double kAtmPerKiloTorr = 1.316; // atm per 10^3 Torr

// value x first, rounded, then x second (when there is one), rounded.
struct Conversion {
    double first;
    std::optional<double> second;
};

// Row: the unit on display; column: the unit chosen. The diagonal is never applied.
inline constexpr std::array<std::array<Conversion, kUnitCount>, kUnitCount> kConversions{{
    {{{1.0, {}}, {kMbarPerPa, {}}, {kTorrPerPa, {}}, {kMicro, kAtmPerMegaPa}}},
    {{{kPaPerMbar, {}}, {1.0, {}}, {kTorrPerMbar, {}}, {kTenThousandth, kAtmPerMegaPa}}},
    {{{kPaPerTorr, {}}, {kMbarPerTorr, {}}, {1.0, {}}, {kMilli, kAtmPerKiloTorr}}},
    {{{kPaPerAtm, {}}, {kMbarPerAtm, {}}, {kTorrPerAtm, {}}, {1.0, {}}}},
}};

// The value in unit `from` expressed in unit `to`, in IEEE double arithmetic.
constexpr double Convert(double value, Unit from, Unit to) {
    const Conversion& c = kConversions[from][to];
    double v = c.first * value;
    if (c.second) v = v * *c.second;
    return v;
}

} // namespace kesvo::units
