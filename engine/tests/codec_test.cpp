// The display text codec: the four kinds of display text, the trim, and the parser.
#include "display_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

using kesvo::codec::Format;
using kesvo::codec::Parse;
using kesvo::codec::PrintFixed;
using kesvo::codec::PrintScientific;
using kesvo::codec::Trim;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string FormatText(double value) {
    bool error = false;
    return Format(value, error);
}

struct FormatCase {
    double value;
    std::string_view text;
};

TEST(FormatNumber, GivesTheDisplayText) {
    const FormatCase cases[] = {
        {1e10, "10000000000"},
        {-1e10, "-10000000000"},
        {12345678901.0, "1.23456789e+010"},
        {-12345678901.0, "-1.23456789e+010"},
        {99999.0 * 999999.0, "9.99989e+010"},
        {9999999999.5, "9999999999"}, // cut, not rounded up
        {10000000001.0, "1e+010"},
        {0.01, "0.01"},
        {0.00999, "9.99e-003"},
        {0.0099999999996, "1e-002"},
        {1.0 / 3.0, "0.333333333"},
        {2.0 / 3.0, "0.666666667"},
        {-2.0 / 3.0, "-0.66666666"},
        {12345.678901234, "12345.6789"},
        {-12345.678901234, "-12345.6789"},
        {99999.99999999, "99999.99999"},
        {100.0, "100"},
        {1e-5, "1e-005"},
        {-2.5e15, "-2.5e+015"},
        {std::numeric_limits<double>::max(), "1.797693135e+308"},
        {std::numeric_limits<double>::denorm_min(), "4.940656458e-324"},
        {0.0, "0"},
        {-0.0, "0"},
        {kNaN, "0"},
        {1.0, "1"},
        {-7.0, "-7"},
        // The edges of the fixed form: 1e10 and 0.01 themselves are fixed, their
        // neighbours outside are not.
        {std::nextafter(1e10, kInf), "1e+010"},
        {std::nextafter(0.01, 0.0), "1e-002"},
        {-std::nextafter(0.01, 0.0), "-1e-002"},
    };
    for (const auto& c : cases) {
        bool error = false;
        EXPECT_EQ(Format(c.value, error), c.text) << "value " << c.value;
        EXPECT_FALSE(error) << "value " << c.value;
    }
}

TEST(FormatNumber, InfinityIsAnError) {
    for (double value : {kInf, -kInf}) {
        bool error = false;
        EXPECT_EQ(Format(value, error), "ERROR");
        EXPECT_TRUE(error);
    }
}

// Values on which the display's rule (17 significant digits first, then half away from
// zero at the last printed digit) and the C library's printf (the exact binary value,
// ties to even) give different digits. Each exact binary value lies just below a tie at
// the tenth significant digit (or on it), while its 17-digit rounding ends in 5000000.
struct PrintfDifference {
    double value;
    std::string_view text;   // the display
    std::string_view printf; // printf's digits, trimmed the same way, for the record
};

TEST(FormatNumber, RoundsTheSeventeenDigitsNotTheBinaryValue) {
    const PrintfDifference cases[] = {
        // 0.1234567895 is 0.12345678949999999707...
        {0x1.f9add395f24dcp-4, "0.12345679", "0.123456789"},
        // 1.0277652165 is 1.02776521649999999...
        {0x1.071b9f08d577dp+0, "1.027765217", "1.027765216"},
        // 9.9999999995: the carry runs through the integer part.
        {0x1.3fffffffbb47dp+3, "10", "9.999999999"},
        {-0x1.3fffffffbb47dp+3, "-10", "-9.99999999"},
        // 9.9999999995e-08: the carry out of the leading digit raises the exponent.
        {0x1.ad7f29ab6eb8bp-24, "1e-007", "9.999999999e-008"},
        // 0.0027691311105, just below 0.01, printed in exponent form.
        {0x1.6af49f1da97b2p-9, "2.769131111e-003", "2.76913111e-003"},
        {0x1.49195aa6fe78dp-17, "9.807915673e-006", "9.807915672e-006"},
        {0x1.5a8439825d3f7p-36, "1.96971827e-011", "1.969718269e-011"},
        {0x1.68a98e4a8abep-48, "5.005195251e-015", "5.00519525e-015"},
        {-0x1.d3a28aa12d035p-39, "-3.32274601e-012", "-3.322746e-012"},
        // 1580401944500 is exactly a tie: half away from zero, not to even.
        {0x1.6ff74be7b4p+40, "1.580401945e+012", "1.580401944e+012"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatText(c.value), c.text) << std::hexfloat << c.value;
        EXPECT_NE(c.text, c.printf);
    }
}

struct PrintCase {
    double value;
    std::string_view fixed;
    std::string_view scientific;
};

TEST(PrintFormats, WriteNineDecimalsAndAThreeDigitExponent) {
    const PrintCase cases[] = {
        {0.0, "0.000000000", "0.000000000e+000"},
        {1.0, "1.000000000", "1.000000000e+000"},
        {-2.5, "-2.500000000", "-2.500000000e+000"},
        {1e10, "10000000000.000000000", "1.000000000e+010"},
        {1e-5, "0.000010000", "1.000000000e-005"},
        {std::numeric_limits<double>::denorm_min(), "0.000000000", "4.940656458e-324"},
        // Just below 0.01: a carry out of the leading digit raises the exponent.
        {0.0099999999996, "0.010000000", "1.000000000e-002"},
        {9999999999.5, "9999999999.500000000", "1.000000000e+010"},
        // The ninth decimal rounds on the tenth: 5e-10 up, 4e-10 down.
        {5e-10, "0.000000001", "5.000000000e-010"},
        {4e-10, "0.000000000", "4.000000000e-010"},
        {-1e-20, "-0.000000000", "-1.000000000e-020"},
        // Past 17 significant digits the digits are zeros, not the binary expansion
        // (printf gives 942843938.149999976).
        {0x1.c195411133333p+29, "942843938.149999980", "9.428439381e+008"},
        // Exact ties at the tenth digit go away from zero (printf: 2.621132312e+007).
        {26211323.125, "26211323.125000000", "2.621132313e+007"},
        {-26211323.125, "-26211323.125000000", "-2.621132313e+007"},
        // An exact tie at the seventeenth digit goes to even, as the nearest 17 digits.
        {1000000000000000.25, "1000000000000000.200000000", "1.000000000e+015"},
        {1000000000000000.75, "1000000000000000.800000000", "1.000000000e+015"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintFixed(c.value), c.fixed) << std::hexfloat << c.value;
        EXPECT_EQ(PrintScientific(c.value), c.scientific) << std::hexfloat << c.value;
    }
}

TEST(PrintFormats, LargeFixedValuesArePaddedWithZeros) {
    EXPECT_EQ(PrintFixed(1e100), "1" + std::string(100, '0') + ".000000000");
    // 1e300 rounds to 1.0000000000000001e300; every later digit prints as 0.
    const std::string text = PrintFixed(1e300);
    ASSERT_EQ(text.size(), 301u + 10u);
    EXPECT_EQ(text.substr(0, 18), "100000000000000010");
    EXPECT_EQ(text.find_first_not_of('0', 17), 301u);
    EXPECT_EQ(text.substr(301), ".000000000");

    const std::string largest = PrintFixed(-std::numeric_limits<double>::max());
    EXPECT_EQ(largest.size(), 1u + 309u + 10u);
    EXPECT_EQ(largest.substr(0, 19), "-179769313486231570");
}

TEST(PrintFormats, NonFiniteValuesCarryTheMarker) {
    for (double value : {kInf, -kInf, kNaN}) {
        EXPECT_NE(PrintFixed(value).find('#'), std::string::npos);
        EXPECT_NE(PrintScientific(value).find('#'), std::string::npos);
    }
}

// An independent model of the two formats for the random comparison below: the C
// library gives the 17 digits (rounding the exact value), and decimal text arithmetic
// does the rest.
std::string ModelDigits(double magnitude, int& exponent) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.16e", magnitude);
    exponent = std::atoi(buf + 19);
    std::string digits(1, buf[0]);
    digits.append(buf + 2, 16);
    return digits;
}

// Rounds a digit string at `keep` digits half away from zero; returns true on a carry out.
bool ModelRound(std::string& digits, std::size_t keep) {
    const bool up = keep < digits.size() && digits[keep] >= '5';
    digits.resize(keep, '0');
    if (!up) return false;
    for (std::size_t i = keep; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

std::string ModelScientific(double value) {
    int exponent = 0;
    std::string digits = ModelDigits(std::fabs(value), exponent);
    if (ModelRound(digits, 10)) {
        digits.pop_back();
        ++exponent;
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return (std::signbit(value) ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1) + tail;
}

std::string ModelFixed(double value) {
    int exponent = 0;
    std::string digits = ModelDigits(std::fabs(value), exponent);
    // Shift to a digit string of the units and below: leading zeros for small values.
    std::string all = exponent < 0 ? std::string(static_cast<std::size_t>(-exponent), '0') + digits : digits;
    const std::size_t units = exponent < 0 ? 1 : static_cast<std::size_t>(exponent) + 1;
    const std::size_t keep = units + 9;
    if (all.size() < keep) all.resize(keep, '0');
    const std::size_t intDigits = units + (ModelRound(all, keep) ? 1 : 0);
    return (std::signbit(value) ? "-" : "") + all.substr(0, intDigits) + "." + all.substr(intDigits);
}

TEST(PrintFormats, MatchAModelOnRandomValues) {
    std::mt19937_64 random(20261220);
    std::uniform_int_distribution<int> decade(-40, 40);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 20000; ++i) {
        double value = mantissa(random) * std::pow(10.0, decade(random));
        if (i % 4 == 1) value = -value;
        if (i % 4 == 2) { // near a tie at the tenth digit
            const double unit = std::pow(10.0, std::floor(std::log10(value)) - 9);
            value = (std::floor(value / unit) + 0.5) * unit;
        }
        ASSERT_EQ(PrintScientific(value), ModelScientific(value)) << std::hexfloat << value;
        ASSERT_EQ(PrintFixed(value), ModelFixed(value)) << std::hexfloat << value;
    }
}

struct TrimCase {
    std::string_view text;
    std::string_view trimmed;
};

TEST(TrimNumberText, CutsTheMantissaAndDropsTrailingZeros) {
    const TrimCase cases[] = {
        {"9999999999.000000000", "9999999999"},
        {"0.010000000", "0.01"},
        {"1.000000000e-005", "1e-005"},
        {"-12345.678901234", "-12345.6789"},
        {"12.345678901", "12.3456789"},
        {"-1.234567891e+010", "-1.23456789e+010"},
        {"1.50", "1.5"},
        {"1.", "1"},
        {"-0.", "-0"},
        {"1.500e+3", "1.5e+3"},
        {"1.500E+3", "1.5E+3"},
        {"0", "0"},
        {"123", "123"},
        {"ERROR", "ERROR"},
        {"-10000000000.000000000", "-10000000000"}, // digits before the point stay
        {"0.0000000019", "0.000000001"},            // the cut truncates: index 10 is the last
        {"0.00000000019", "0"},
        {"1.2e5", "1.2e5"},
        {"3.e", "3e"},
        {"", ""},
    };
    for (const auto& c : cases) {
        bool error = false;
        EXPECT_EQ(Trim(std::string(c.text), error), c.trimmed) << "text " << c.text;
        EXPECT_FALSE(error) << "text " << c.text;
    }
}

TEST(TrimNumberText, AMarkedTextBecomesErrorAndTheFlagStays) {
    for (std::string_view text : {"#", "1.#INF00000e+000", "-#INF", "12#"}) {
        bool error = false;
        EXPECT_EQ(Trim(std::string(text), error), "ERROR");
        EXPECT_TRUE(error);
    }
    bool error = true; // a clean text never clears the flag
    EXPECT_EQ(Trim("1.50", error), "1.5");
    EXPECT_TRUE(error);
}

struct ParseCase {
    std::string_view text;
    double value;
};

TEST(ParseNumber, ReadsEveryDisplayText) {
    const ParseCase cases[] = {
        {"0", 0.0},
        {"3.", 3.0},
        {"2e3", 2000.0},
        {"1e-005", 0.00001},
        {"-1.5e-003", -0.0015},
        {"-2e+010", -20000000000.0},
        {"9.99989e+010", 99998900000.0},
        {"1.2.3", 1.23},
        {"ERROR", 0.0},
        {"1e-999", 0.0},
        {"1.5", 1.5},
        {".5", 0.5},
        {"-05", -5.0},
        {"2E3", 2000.0},
        {"2e", 2.0},
        {"2e+", 2.0},
        {"1e-5e7", 0.00001}, // the rest after the exponent is ignored
        {"12abc", 12.0},
        {"+5", 0.0}, // no sign but "-" in front
        {"", 0.0},
        // Two steps, each rounded: 123456789 / 10^8, then x 10^10.
        {"1.23456789e+010", 12345678899.999998},
        // The double nearest to each power of ten, subnormals included.
        {"1e22", 1e22},
        {"1e23", 1e23},
        {"1e308", 1e308},
        {"1e-308", 1e-308},
        {"1e-323", 1e-323},
        {"1e-324", 0.0},
        {"2.5e-324", 0.0}, // 2.5 x 0, not the nearest double to 2.5e-324
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.value) << "text " << c.text;
    EXPECT_EQ(Parse("0.333333333"), 333333333.0 / 1e9);
}

TEST(ParseNumber, SignsOfZeroAndHugeExponents) {
    EXPECT_TRUE(std::signbit(Parse("-")));
    EXPECT_TRUE(std::signbit(Parse("-0")));
    EXPECT_TRUE(std::signbit(Parse("-1e-999")));
    EXPECT_FALSE(std::signbit(Parse("0")));
    EXPECT_EQ(Parse("9e999"), kInf);
    EXPECT_EQ(Parse("1e309"), kInf);
    EXPECT_EQ(Parse("-9e999"), -kInf);
    EXPECT_EQ(Parse("-1e-5"), -0.00001); // the mantissa's sign, not the exponent's
    EXPECT_TRUE(std::isnan(Parse("0e999")));
    EXPECT_TRUE(std::isnan(Parse("0.0e999")));
}

TEST(ParseNumber, LongTextsNeverOverflow) {
    const std::string manyDigits(1'000'000, '7');
    EXPECT_EQ(Parse(manyDigits), kInf);
    EXPECT_EQ(Parse("0." + std::string(1'000'000, '0') + "1"), 0.0);
    EXPECT_TRUE(std::isnan(Parse(manyDigits + "." + manyDigits))); // inf / inf
    const std::string longExponent(100'000, '9');
    EXPECT_EQ(Parse("1e" + longExponent), kInf);
    EXPECT_EQ(Parse("1e+" + longExponent), kInf);
    EXPECT_EQ(Parse("1e-" + longExponent), 0.0);
    EXPECT_EQ(Parse("1e4294967297"), kInf); // 2^32 + 1 would wrap to 1 in 32 bits
    EXPECT_EQ(Parse("1e-4294967297"), 0.0);
    EXPECT_TRUE(std::isnan(Parse("0e" + longExponent)));
}

TEST(ParseNumber, AnyBytesGiveANumber) {
    // No byte is special beyond the digits, ".", "-", "e", "E" and "+".
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const std::string text = std::string("7") + c + "5";
        const double value = Parse(text);
        if (c >= '0' && c <= '9')
            EXPECT_EQ(value, 700.0 + (c - '0') * 10.0 + 5.0);
        else if (c == '.')
            EXPECT_EQ(value, 7.5);
        else if (c == 'e' || c == 'E')
            EXPECT_EQ(value, 7e5);
        else
            EXPECT_EQ(value, 7.0) << "byte " << byte;
    }
    std::mt19937 random(3);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text.assign(static_cast<std::size_t>(i % 64), '\0');
        for (auto& c : text) c = static_cast<char>(byte(random));
        (void)Parse(text);
    }
}

} // namespace
