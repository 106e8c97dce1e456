// Fuzzes the display text codec with arbitrary bytes: ParseNumber reads any text without
// a fault, and TrimNumberText keeps to its rules on any text. The first eight bytes, read
// as a double, also go through FormatNumber, whose text must have one of its four shapes
// and stand for the value within what the cut to eleven characters can lose.
#include "calc_engine.h"
#include "display_codec.h"
#include "display_text_shapes.h"
#include "memory_window.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "\n*** codec check failed: %s\n*** text (%zu bytes):", what, text.size());
    for (unsigned char c : text.substr(0, 200)) std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

#define REQUIRE(cond, what)                                                                                  \
    do {                                                                                                     \
        if (!(cond)) Fail(what, text);                                                                       \
    } while (0)

bool SameDouble(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

bool AllDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

void CheckParse(std::string_view text) {
    const double v = kesvo::CCalcEngine::ParseNumber(text);
    REQUIRE(SameDouble(v, kesvo::codec::Parse(text)), "ParseNumber and the codec disagree");
    // Reading stops at the first character that is no part of a number.
    const std::string tail = std::string(text) + "x";
    REQUIRE(SameDouble(v, kesvo::codec::Parse(tail)), "a character after the number changed its value");
    // A leading "-" negates the mantissa, and so the value.
    if (text.empty() || text.front() != '-') {
        const std::string negated = "-" + std::string(text);
        REQUIRE(SameDouble(kesvo::codec::Parse(negated), -v), "a leading - did not negate the value");
    }
    bool error = false;
    REQUIRE(kesvo::fuzz::IsResultText(kesvo::codec::Format(v, error)), "the value read has no display text");
}

// The cut as its rules say: up to the first "e" or "E" after the first point, keep what
// ends with the last digit other than 0 at index 10 or before, drop the rest of that part.
std::string ExpectedTrim(std::string_view text) {
    if (text.find('#') != std::string_view::npos) return "ERROR";
    const std::size_t p = text.find('.');
    if (p == std::string_view::npos) return std::string(text);
    std::size_t q = text.find_first_of("eE", p + 1);
    if (q == std::string_view::npos) q = text.size();
    std::size_t keep = p;
    for (std::size_t j = p + 1; j < q && j <= 10; ++j)
        if (text[j] != '0') keep = j + 1;
    return std::string(text.substr(0, keep)) + std::string(text.substr(q));
}

void CheckTrim(std::string_view text) {
    const bool marked = text.find('#') != std::string_view::npos;
    bool error = false;
    const std::string trimmed = kesvo::codec::Trim(std::string(text), error);
    REQUIRE(trimmed == ExpectedTrim(text), "TrimNumberText broke its rules");
    REQUIRE(error == marked, "TrimNumberText set the error for a text without #, or missed it");
    bool already = true;
    (void)kesvo::codec::Trim(std::string(text), already);
    REQUIRE(already, "TrimNumberText cleared an error");

    static kesvo::CMemoryWindow window;
    static kesvo::CCalcEngine engine(window);
    engine.m_bError = 0;
    REQUIRE(engine.TrimNumberText(std::string(text)) == trimmed, "the engine's TrimNumberText differs");
    REQUIRE(engine.m_bError == (marked ? 1 : 0), "the engine's TrimNumberText set the error wrongly");
}

// "%.9f": [-] digits "." nine digits; "%.9e": [-] digit "." nine digits "e" sign three
// digits; an infinity prints with "#".
bool IsPrintedFixed(std::string_view s) {
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    const std::size_t point = s.find('.');
    return point != std::string_view::npos && AllDigits(s.substr(0, point)) && s.size() - point - 1 == 9 &&
           AllDigits(s.substr(point + 1));
}

bool IsPrintedScientific(std::string_view s) {
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    return s.size() == 16 && AllDigits(s.substr(0, 1)) && s[1] == '.' && AllDigits(s.substr(2, 9)) &&
           s[11] == 'e' && (s[12] == '+' || s[12] == '-') && AllDigits(s.substr(13));
}

// The two print formats written a second way, from the C library's exact 17 significant
// digits: "%.9e" keeps ten of them, "%.9f" those down to the ninth decimal, and the first
// digit dropped rounds half away from zero, with the carry moving left.
struct Digits17 {
    bool negative;
    int digits[17];
    int exponent; // of the first digit
};

Digits17 SeventeenDigits(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.16e", x);
    Digits17 d{};
    const char* p = buf;
    d.negative = *p == '-';
    if (d.negative) ++p;
    int n = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') d.digits[n++] = *p - '0';
    d.exponent = std::atoi(p + 1);
    return d;
}

// Adds one at the last of the digits; true when the carry runs out of the first.
bool CarryInto(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

std::string ReferenceScientific(double x) {
    const Digits17 d = SeventeenDigits(x);
    std::string kept;
    for (int i = 0; i < 10; ++i) kept += static_cast<char>('0' + d.digits[i]);
    int exponent = d.exponent;
    if (d.digits[10] >= 5 && CarryInto(kept)) {
        kept = "1000000000";
        ++exponent;
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%03d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return (d.negative ? "-" : "") + kept.substr(0, 1) + "." + kept.substr(1) + tail;
}

std::string ReferenceFixed(double x) {
    const Digits17 d = SeventeenDigits(x);
    const int top = d.exponent > 0 ? d.exponent : 0; // highest decimal position written
    auto digitAt = [&](int position) {
        const int i = d.exponent - position;
        return i >= 0 && i < 17 ? d.digits[i] : 0;
    };
    std::string kept; // positions top .. -9
    for (int position = top; position >= -9; --position) kept += static_cast<char>('0' + digitAt(position));
    if (digitAt(-10) >= 5 && CarryInto(kept)) kept.insert(0, 1, '1');
    const std::string integer = kept.substr(0, kept.size() - 9);
    return (d.negative ? "-" : "") + integer + "." + kept.substr(kept.size() - 9);
}

void CheckFormat(double x, std::string_view text) {
    bool error = false;
    const std::string t = kesvo::codec::Format(x, error);
    if (x == 0 || std::isnan(x)) {
        REQUIRE(t == "0" && !error, "zero or not-a-number does not show 0");
        return;
    }
    if (std::isinf(x)) {
        REQUIRE(t == "ERROR" && error, "an infinity does not show ERROR");
        REQUIRE(kesvo::codec::PrintFixed(x).find('#') != std::string::npos &&
                    kesvo::codec::PrintScientific(x).find('#') != std::string::npos,
                "an infinity prints without #");
        return;
    }
    REQUIRE(!error, "a finite value set the error");
    REQUIRE(kesvo::fuzz::IsFormatText(t), "FormatNumber made a text of no allowed shape");
    const double a = std::fabs(x);
    const bool fixed = a >= 0.01 && a <= 1e10;
    REQUIRE(fixed == (t.find('e') == std::string::npos),
            "FormatNumber chose the wrong format for the magnitude");
    REQUIRE((t.front() == '-') == (x < 0), "FormatNumber lost the sign");
    const std::string scientific = kesvo::codec::PrintScientific(x);
    REQUIRE(IsPrintedScientific(scientific), "%.9e printed a text of the wrong shape");
    REQUIRE(scientific == ReferenceScientific(x), "%.9e printed other digits");
    if (fixed) {
        const std::string printed = kesvo::codec::PrintFixed(x);
        REQUIRE(IsPrintedFixed(printed), "%.9f printed a text of the wrong shape");
        REQUIRE(printed == ReferenceFixed(x), "%.9f printed other digits");
    }
    REQUIRE(t == ExpectedTrim(fixed ? ReferenceFixed(x) : ReferenceScientific(x)),
            "FormatNumber is not the trimmed print");
    if (a >= 1e-300 && a <= 1e300) {
        // Fixed texts keep at least eight decimals of values from 0.01 up, scientific ones
        // at least eight decimals of the mantissa: a relative error of about 1e-6 at most.
        const double back = kesvo::codec::Parse(t);
        REQUIRE(std::fabs(back - x) <= a * 1.1e-6, "FormatNumber's text stands for another value");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckParse(text);
    CheckTrim(text);
    if (size >= sizeof(double)) {
        double x;
        std::memcpy(&x, data, sizeof x);
        CheckFormat(x, text);
    }
    return 0;
}
