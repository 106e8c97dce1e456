// Digits are generated here rather than by printf: printf rounds the exact binary value,
// while the display rounds to 17 significant digits first and then rounds the last
// printed digit half away from zero. The two differ on values just below a tie.
#include "display_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <system_error>

namespace kesvo::codec {
namespace {

constexpr int kSignificant = 17; // digits kept before the printed digit is rounded
constexpr int kDecimals = 9;     // decimals of both print formats
constexpr int kExponentDigits = 3;
constexpr std::size_t kTrimLastIndex = 10; // no character after this index survives a trim

// A finite value rounded to 17 significant digits: d[0].d[1]...d[16] x 10^exponent.
struct Decimal {
    std::array<char, kSignificant> d;
    int exponent;
};

// The slow general path: to_chars rounds the exact value to 17 digits, ties to even.
Decimal ToDecimalByCharconv(double magnitude) {
    char buf[32]; // "d.dddddddddddddddde+XX"
    const auto result =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, kSignificant - 1);
    Decimal dec{};
    dec.d[0] = buf[0];
    std::copy(buf + 2, buf + 1 + kSignificant, dec.d.begin() + 1);
    const char* p = buf + 2 + kSignificant; // the exponent's sign, after the "e"
    const bool negative = *p == '-';
    int exponent = 0;
    for (++p; p < result.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    dec.exponent = negative ? -exponent : exponent;
    return dec;
}

// The fast path, exact in integers, for 1e-16 <= magnitude < 1e17 (the fixed form's range
// and well beyond): with magnitude = m x 2^q and s = 16 - exponent, the 17 digits are
// N = m x 5^s x 2^(q+s) rounded to an integer, ties to even; m x 5^s fits 128 bits for
// s <= 32.
struct U128 {
    std::uint64_t hi;
    std::uint64_t lo;
};

U128 Multiply(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    __extension__ using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    const std::uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32, bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu)};
#endif
}

constexpr int kMaxFastScale = 32;

// 5^s for s = 0..32, split into 64-bit halves.
struct PowersOfFive {
    std::array<U128, kMaxFastScale + 1> value{};
    constexpr PowersOfFive() {
        std::uint64_t hi = 0, lo = 1;
        for (int s = 0; s <= kMaxFastScale; ++s) {
            value[s] = {hi, lo};
            // times 5 = times 4 plus once, carrying between the halves
            const std::uint64_t lo4 = lo << 2;
            const std::uint64_t hi4 = (hi << 2) | (lo >> 62);
            const std::uint64_t sum = lo4 + lo;
            hi = hi4 + hi + (sum < lo4 ? 1 : 0);
            lo = sum;
        }
    }
};
constexpr PowersOfFive kPowersOfFive;

constexpr std::uint64_t kTen16 = 10000000000000000u;
constexpr std::uint64_t kTen17 = 100000000000000000u;

// Returns N (before rounding up when roundUp is set), or false when N needs more than
// the fast path's integers.
bool ScaleExactly(std::uint64_t m, int q, int s, std::uint64_t& n, bool& roundUp) {
    const U128 five = kPowersOfFive.value[s];
    U128 p = Multiply(m, five.lo);
    p.hi += m * five.hi; // fits: m x 5^s < 2^128
    const int shift = -(q + s);
    roundUp = false;
    if (shift <= 0) { // an integer already; it is below 10^18, so no bit is lost
        if (p.hi != 0 || -shift >= 64 || (p.lo >> (63 + shift)) != 0) return false;
        n = p.lo << -shift;
        return true;
    }
    if (shift >= 128) return false;
    // n = p >> shift; the bit below it is the half, the bits below that the rest.
    std::uint64_t half, rest;
    if (shift < 64) {
        n = (p.lo >> shift) | (shift == 0 ? 0 : p.hi << (64 - shift));
        if ((p.hi >> shift) != 0) return false;
        half = (p.lo >> (shift - 1)) & 1u;
        rest = p.lo & ((std::uint64_t{1} << (shift - 1)) - 1);
    } else {
        const int hiShift = shift - 64;
        n = p.hi >> hiShift;
        if (hiShift == 0) {
            half = p.lo >> 63;
            rest = p.lo & ~(std::uint64_t{1} << 63);
        } else {
            half = (p.hi >> (hiShift - 1)) & 1u;
            rest = (p.hi & ((std::uint64_t{1} << (hiShift - 1)) - 1)) | p.lo;
        }
    }
    roundUp = half != 0 && (rest != 0 || (n & 1u) != 0);
    return true;
}

bool ToDecimalExactly(double magnitude, Decimal& dec) {
    // A normal double: 52 stored fraction bits under an implicit leading 1.
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0) return false; // subnormal: far below the fast path's range
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int binaryExponent = biased - 1022; // magnitude = (m / 2^53) x 2^binaryExponent
    const int q = binaryExponent - 53;
    // floor(log10(2^(binaryExponent - 1))): the decimal exponent or one below it.
    int exponent = ((binaryExponent - 1) * 78913) >> 18;
    int s = 16 - exponent;
    if (s < 0 || s > kMaxFastScale) return false;
    std::uint64_t n = 0;
    bool roundUp = false;
    if (!ScaleExactly(m, q, s, n, roundUp)) return false;
    if (n >= kTen17) { // the exponent was one too small
        if (--s < 0) return false;
        ++exponent;
        if (!ScaleExactly(m, q, s, n, roundUp)) return false;
    }
    if (n < kTen16 || n >= kTen17) return false;
    if (roundUp && ++n == kTen17) { // 99999999999999999|5 rounds to 10^17
        n = kTen16;
        ++exponent;
    }
    for (int i = kSignificant - 1; i >= 0; --i) {
        dec.d[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    dec.exponent = exponent;
    return true;
}

Decimal ToDecimal(double magnitude) {
    Decimal dec{};
    if (magnitude >= 1e-16 && magnitude < 1e17 && ToDecimalExactly(magnitude, dec)) return dec;
    return ToDecimalByCharconv(magnitude);
}

// Adds one at the last of the digits [first, last); returns true on a carry out of the first.
bool Increment(char* first, char* last) {
    while (last != first) {
        --last;
        if (*last != '9') {
            ++*last;
            return false;
        }
        *last = '0';
    }
    return true;
}

// Writes the text of an infinity or NaN, which the trim turns into "ERROR".
std::size_t WriteNonFinite(double value, char* out) {
    std::size_t n = 0;
    if (std::signbit(value)) out[n++] = '-';
    const char* text = std::isinf(value) ? "#INF" : "#NAN";
    for (; *text; ++text) out[n++] = *text;
    return n;
}

// The longest "%.9f" text: a sign, 309 integer digits, the point and nine decimals.
constexpr std::size_t kFixedBufferSize =
    1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + kDecimals + 1;
// "-d.ddddddddde+ddd"
constexpr std::size_t kScientificBufferSize = 1 + 1 + 1 + kDecimals + 2 + kExponentDigits;

std::size_t WriteScientific(double value, char* out) {
    if (!std::isfinite(value)) return WriteNonFinite(value, out);
    Decimal dec = ToDecimal(std::fabs(value));
    constexpr int kept = 1 + kDecimals;
    if (dec.d[kept] >= '5' && Increment(dec.d.data(), dec.d.data() + kept)) {
        dec.d[0] = '1'; // 9.999999999|5 became 10.00000000: one more in the exponent
        ++dec.exponent;
    }
    std::size_t n = 0;
    if (std::signbit(value)) out[n++] = '-';
    out[n++] = dec.d[0];
    out[n++] = '.';
    for (int i = 1; i < kept; ++i) out[n++] = dec.d[i];
    out[n++] = 'e';
    out[n++] = dec.exponent < 0 ? '-' : '+';
    int e = std::abs(dec.exponent);
    for (int i = kExponentDigits - 1; i >= 0; --i) {
        out[n + i] = static_cast<char>('0' + e % 10);
        e /= 10;
    }
    return n + kExponentDigits;
}

std::size_t WriteFixed(double value, char* out) {
    if (!std::isfinite(value)) return WriteNonFinite(value, out);
    const Decimal dec = ToDecimal(std::fabs(value));
    // The printed digits, one spare place in front for a carry: the integer part (at least
    // one digit) and nine decimals. Place t holds the digit of 10^(top - t); digits beyond
    // the 17 significant ones are zeros.
    char digits[kFixedBufferSize];
    const int intDigits = std::max(dec.exponent, 0) + 1;
    const int count = intDigits + kDecimals;
    const int top = intDigits - 1;
    digits[0] = '0';
    for (int t = 0; t < count; ++t) {
        const int i = dec.exponent - (top - t); // index into the significant digits
        digits[1 + t] = (i >= 0 && i < kSignificant) ? dec.d[i] : '0';
    }
    const int next = dec.exponent + kDecimals + 1; // index of the first digit not printed
    bool carry = false;
    if (next >= 0 && next < kSignificant && dec.d[next] >= '5')
        carry = Increment(digits + 1, digits + 1 + count);
    const char* first = digits + 1;
    int intLength = intDigits;
    if (carry) {
        digits[0] = '1';
        --first;
        ++intLength;
    }
    std::size_t n = 0;
    if (std::signbit(value)) out[n++] = '-';
    out = std::copy(first, first + intLength, out + n);
    *out++ = '.';
    std::copy(first + intLength, first + intLength + kDecimals, out);
    return n + intLength + 1 + kDecimals;
}

// The trim on a character buffer; returns the new length. The text must have no "#".
// Walking from the first point to the exponent, every "0" and every character after index
// 10 is deleted unless a character that stays follows it; so what goes is the run from just
// after the last other character at index 10 or before (or from the point itself) up to
// the exponent.
std::size_t TrimInPlace(char* text, std::size_t length) {
    const char* end = text + length;
    const char* point = std::find(static_cast<const char*>(text), end, '.');
    if (point == end) return length;
    const std::size_t p = static_cast<std::size_t>(point - text);
    std::size_t q = p + 1;
    while (q < length && text[q] != 'e' && text[q] != 'E') ++q;
    std::size_t start = std::max(std::min(q, kTrimLastIndex + 1), p + 1);
    while (start > p + 1 && text[start - 1] == '0') --start;
    if (start == p + 1) start = p; // no digit stays behind the point: it goes too
    std::copy(text + q, text + length, text + start);
    return length - (q - start);
}

constexpr char kErrorText[] = "ERROR";

// The doubles nearest to 10^k and 10^-k; beyond the tables they are infinity and 0.
constexpr int kMaxPositivePower = 308; // 1e309 is beyond the largest double
constexpr int kMaxNegativePower = 323; // 1e-324 is nearer to 0 than to the smallest subnormal

struct PowersOfTen {
    std::array<double, kMaxPositivePower + 1> positive;
    std::array<double, kMaxNegativePower + 1> negative;
};

double ReadPowerOfTen(int exponent) {
    // from_chars rounds correctly, so "1e-k" gives the nearest double, subnormals included.
    // Room for "1e-324"; the rest is zeroed, so the compiler sees no byte left unset.
    char buf[8] = {'1', 'e'};
    const auto [end, ec] = std::to_chars(buf + 2, buf + sizeof buf, exponent);
    double value = 0.0;
    if (ec == std::errc{}) std::from_chars(buf, end, value);
    return value;
}

const PowersOfTen& Powers() {
    static const PowersOfTen powers = [] {
        PowersOfTen table{};
        for (int k = 0; k <= kMaxPositivePower; ++k) table.positive[k] = ReadPowerOfTen(k);
        for (int k = 0; k <= kMaxNegativePower; ++k) table.negative[k] = ReadPowerOfTen(-k);
        return table;
    }();
    return powers;
}

double PowerOfTen(std::uint32_t k) {
    return k <= kMaxPositivePower ? Powers().positive[k] : std::numeric_limits<double>::infinity();
}

double NegativePowerOfTen(std::uint32_t k) {
    return k <= kMaxNegativePower ? Powers().negative[k] : 0.0;
}

// Counts saturate here: any count past the tables gives the same infinity or 0.
constexpr std::uint32_t kCountLimit = 100000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string PrintFixed(double value) {
    char buf[kFixedBufferSize];
    return std::string(buf, WriteFixed(value, buf));
}

std::string PrintScientific(double value) {
    char buf[kScientificBufferSize];
    return std::string(buf, WriteScientific(value, buf));
}

std::string Trim(std::string text, bool& error) {
    if (text.find('#') != std::string::npos) {
        error = true;
        return kErrorText;
    }
    text.resize(TrimInPlace(text.data(), text.size()));
    return text;
}

std::string Format(double value, bool& error) {
    if (value == 0.0 || std::isnan(value)) return "0";
    if (std::isinf(value)) {
        error = true;
        return kErrorText;
    }
    const double magnitude = std::fabs(value);
    // The fixed form serves only 0.01 <= |value| <= 1e10: at most 11 integer digits, 12
    // after a carry.
    constexpr std::size_t kFormatBufferSize = 1 + 12 + 1 + kDecimals;
    static_assert(kFormatBufferSize >= kScientificBufferSize);
    char buf[kFormatBufferSize];
    const std::size_t length =
        (magnitude > 1e10 || magnitude < 0.01) ? WriteScientific(value, buf) : WriteFixed(value, buf);
    return std::string(buf, TrimInPlace(buf, length));
}

double Parse(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    const bool negative = n > 0 && text[0] == '-';
    if (negative) i = 1;

    double mantissa = 0.0;
    std::uint32_t decimals = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            // Two roundings, as written: never fused into one multiply-add.
            const double shifted = mantissa * 10.0;
            mantissa = shifted + (c - '0');
            if (point && decimals < kCountLimit) ++decimals;
        } else if (c == '.') {
            point = true;
        } else {
            break;
        }
    }
    double value = mantissa;
    if (decimals > 0) value = value / PowerOfTen(decimals);
    if (negative) value = -value;

    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && text[i] == '-') {
            negativeExponent = true;
            ++i;
        } else if (i < n && text[i] == '+') {
            ++i;
        }
        std::uint32_t exponent = 0;
        for (; i < n && IsDigit(text[i]); ++i)
            exponent = std::min<std::uint32_t>(exponent * 10 + static_cast<std::uint32_t>(text[i] - '0'),
                                               kCountLimit);
        value = value * (negativeExponent ? NegativePowerOfTen(exponent) : PowerOfTen(exponent));
    }
    return value;
}

} // namespace kesvo::codec
