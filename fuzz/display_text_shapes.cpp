#include "display_text_shapes.h"

#include <cstddef>

namespace kesvo::fuzz {
namespace {

// The part of a display before the exponent never has more than eleven characters once
// it holds a point; only the digits before a point survive beyond that.
constexpr std::size_t kMaxCutLength = 11;
constexpr std::size_t kTapeTextWidth = 15;
constexpr std::string_view kBlankPrefix = "    ";
constexpr std::string_view kTapeOperators = "+-*/=%s";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a run of digits at pos; returns how many.
std::size_t DigitRun(std::string_view text, std::size_t pos) {
    std::size_t n = 0;
    while (pos + n < text.size() && IsDigit(text[pos + n])) ++n;
    return n;
}

// Fixed: [-] integer [. decimals, the last not 0], magnitude from 0.01 to 1e10.
bool IsFixedText(std::string_view text) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '-') body.remove_prefix(1);
    const std::size_t intDigits = DigitRun(body, 0);
    if (intDigits == 0) return false;
    const std::string_view integer = body.substr(0, intDigits);
    if (integer.size() > 1 && integer.front() == '0') return false;
    const std::string_view rest = body.substr(intDigits);
    if (rest.empty()) {
        // No point: a whole number from 1 up to 1e10 itself.
        if (integer == "0") return false;
        return integer.size() < 11 || integer == "10000000000";
    }
    if (rest.front() != '.' || text.size() > kMaxCutLength) return false;
    const std::string_view decimals = rest.substr(1);
    if (decimals.empty() || DigitRun(decimals, 0) != decimals.size() || decimals.back() == '0') return false;
    // At least 0.01: "0.00..." is below it.
    return !(integer == "0" && decimals.size() >= 2 && decimals.substr(0, 2) == "00");
}

// Scientific: [-] digit 1-9 [. decimals, the last not 0] e sign three digits, with an
// exponent of 10 or more (above 1e10) or of -2 or less (below 0.01).
bool IsScientificText(std::string_view text) {
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos || e > kMaxCutLength) return false;
    std::string_view mantissa = text.substr(0, e);
    const std::string_view exponent = text.substr(e + 1);
    if (!mantissa.empty() && mantissa.front() == '-') mantissa.remove_prefix(1);
    if (mantissa.empty() || mantissa.front() < '1' || mantissa.front() > '9') return false;
    if (mantissa.size() > 1) {
        const std::string_view decimals = mantissa.substr(2);
        if (mantissa[1] != '.' || decimals.empty() || DigitRun(decimals, 0) != decimals.size() ||
            decimals.back() == '0')
            return false;
    }
    if (exponent.size() != 4 || (exponent[0] != '+' && exponent[0] != '-') || DigitRun(exponent, 1) != 3)
        return false;
    const int value = (exponent[1] - '0') * 100 + (exponent[2] - '0') * 10 + (exponent[3] - '0');
    if (exponent[0] == '+') return value >= 10 && value <= 308;
    if (value < 2 || value > 324) return false;
    // Only a carry out of 9.999999999... reaches e-002, and it leaves the mantissa 1.
    return value > 2 || mantissa == "1";
}

} // namespace

bool IsFormatText(std::string_view text) {
    return text == "0" || IsFixedText(text) || IsScientificText(text);
}

bool IsResultText(std::string_view text) {
    return text == "ERROR" || IsFormatText(text);
}

std::optional<TypedText> ReadTypedText(std::string_view text) {
    TypedText t;
    std::size_t pos = 0;
    if (pos < text.size() && text[pos] == '-') {
        t.negative = true;
        ++pos;
    }
    const std::size_t intDigits = DigitRun(text, pos);
    if (intDigits == 0) return std::nullopt;
    const bool leadingZero = text[pos] == '0';
    if (leadingZero && intDigits > 1) return std::nullopt;
    pos += intDigits;
    int digits = static_cast<int>(intDigits);
    if (pos < text.size() && text[pos] == '.') {
        t.point = true;
        const std::size_t decimals = DigitRun(text, pos + 1);
        digits += static_cast<int>(decimals);
        pos += 1 + decimals;
    }
    t.mantissaDigits = digits - (leadingZero ? 1 : 0);
    if (pos < text.size() && text[pos] == 'e') {
        t.exponent = true;
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) t.exponentSign = text[pos++];
        const std::size_t expDigits = DigitRun(text, pos);
        if (expDigits > 3) return std::nullopt;
        t.exponentDigits = static_cast<int>(expDigits);
        pos += expDigits;
    }
    if (pos != text.size()) return std::nullopt;
    return t;
}

std::optional<TapeLine> ReadTapeLine(std::string_view line) {
    if (line.size() <= kBlankPrefix.size()) return std::nullopt;
    TapeLine t;
    const std::string_view prefix = line.substr(0, kBlankPrefix.size());
    if (prefix == kBlankPrefix) {
        t.op = ' ';
    } else {
        if (prefix[0] != '[' || prefix[2] != ']' || prefix[3] != ' ' ||
            kTapeOperators.find(prefix[1]) == std::string_view::npos)
            return std::nullopt;
        t.op = prefix[1];
    }
    std::string_view rest = line.substr(kBlankPrefix.size());
    std::size_t fill = 0;
    while (fill < rest.size() && rest[fill] == ' ') ++fill;
    t.text = rest.substr(fill);
    if (t.text.empty()) return std::nullopt;
    const std::size_t wanted = t.text.size() < kTapeTextWidth ? kTapeTextWidth - t.text.size() : 0;
    if (fill != wanted) return std::nullopt;
    return t;
}

} // namespace kesvo::fuzz
