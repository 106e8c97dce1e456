// Exact shape checkers for the texts the calculator shows: the texts FormatNumber makes,
// the texts the keys build while a number is typed, and the laid-out tape lines. They read
// a text character by character and never call the codec, so that the fuzzers judge the
// engine by a second, independent description of its output.
#pragma once

#include <optional>
#include <string_view>

namespace kesvo::fuzz {

// "0", a fixed text or a scientific text (never "ERROR").
bool IsFormatText(std::string_view text);
// A FormatNumber text or "ERROR": what a result leaves on a display.
bool IsResultText(std::string_view text);

// A number being typed: optional "-", an integer part ("0" or digits without a leading
// zero), optionally "." and digits, optionally "e", an optional exponent sign and up to
// three exponent digits.
struct TypedText {
    bool negative = false;
    int mantissaDigits = 0; // digit keys: the leading "0" of "0." does not count
    bool point = false;
    bool exponent = false;
    char exponentSign = 0; // 0, '+' or '-'
    int exponentDigits = 0;
};
std::optional<TypedText> ReadTypedText(std::string_view text);

// One tape line: its operator character (' ' for the blank prefix) and its text.
struct TapeLine {
    char op = 0;
    std::string_view text;
};
// The line laid out as a four-character prefix, blanks that fill the text to fifteen
// characters, then the text; nullopt when it is laid out any other way.
std::optional<TapeLine> ReadTapeLine(std::string_view line);

} // namespace kesvo::fuzz
