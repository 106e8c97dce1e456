// The reader: tokens to keys, the calculator's answers, JSON strings and line splitting.
#include "key_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using kesvo::CCalcEngine;
using kesvo::keys::Calculator;
using kesvo::keys::JsonString;
using kesvo::keys::KeyOp;
using kesvo::keys::LineSplitter;
using kesvo::keys::ParseKeys;

// Builds the expected keys from engine handlers. They compare through the defaulted == of KeyOp,
// so two spellings of a key are equal when they give the same handler.
std::vector<KeyOp> Keys(std::initializer_list<kesvo::keys::KeyHandler> handlers) {
    std::vector<KeyOp> keys;
    for (auto handler : handlers) keys.push_back({handler});
    return keys;
}

// Empty keys here mean a line that parses to no keys, which differs from a refused line, where
// ParseKeys gives no vector at all.
struct TokenCase {
    std::string_view line;
    std::vector<KeyOp> keys;
};

// Covers the accepted spellings: number tokens split into characters, ASCII and full-width
// operators, words in mixed case, and the blanks that separate tokens. The reader does not judge
// whether a number makes sense: ".." is simply two point keys.
TEST(ParseKeys, TurnsTokensIntoKeys) {
    const TokenCase cases[] = {
        {"", {}},
        {" \t\r\n", {}},
        {"1.50", Keys({&CCalcEngine::OnDigit1, &CCalcEngine::OnPoint, &CCalcEngine::OnDigit5,
                       &CCalcEngine::OnDigit0})},
        {"0123456789.",
         Keys({&CCalcEngine::OnDigit0, &CCalcEngine::OnDigit1, &CCalcEngine::OnDigit2, &CCalcEngine::OnDigit3,
               &CCalcEngine::OnDigit4, &CCalcEngine::OnDigit5, &CCalcEngine::OnDigit6, &CCalcEngine::OnDigit7,
               &CCalcEngine::OnDigit8, &CCalcEngine::OnDigit9, &CCalcEngine::OnPoint})},
        {"..", Keys({&CCalcEngine::OnPoint, &CCalcEngine::OnPoint})},
        {"+ - * /",
         Keys({&CCalcEngine::OnAdd, &CCalcEngine::OnSub, &CCalcEngine::OnMul, &CCalcEngine::OnDiv})},
        {"＋ － × ／",
         Keys({&CCalcEngine::OnAdd, &CCalcEngine::OnSub, &CCalcEngine::OnMul, &CCalcEngine::OnDiv})},
        {"= ＝ % ％", Keys({&CCalcEngine::OnEqual, &CCalcEngine::OnEqual, &CCalcEngine::OnPercent,
                            &CCalcEngine::OnPercent})},
        {"sqrt SQRT √", Keys({&CCalcEngine::OnSqrt, &CCalcEngine::OnSqrt, &CCalcEngine::OnSqrt})},
        {"EXP exp +/-", Keys({&CCalcEngine::OnExp, &CCalcEngine::OnExp, &CCalcEngine::OnSign})},
        {"MC mr M+ m-", Keys({&CCalcEngine::OnMemClear, &CCalcEngine::OnMemRecall, &CCalcEngine::OnMemAdd,
                              &CCalcEngine::OnMemSub})},
        {"C c AC ac Ac", Keys({&CCalcEngine::OnClear, &CCalcEngine::OnClear, &CCalcEngine::OnAllClear,
                               &CCalcEngine::OnAllClear, &CCalcEngine::OnAllClear})},
        {"Pa PA mbar MBAR Torr torr atm ATM",
         Keys({&CCalcEngine::OnUnitPa, &CCalcEngine::OnUnitPa, &CCalcEngine::OnUnitMbar,
               &CCalcEngine::OnUnitMbar, &CCalcEngine::OnUnitTorr, &CCalcEngine::OnUnitTorr,
               &CCalcEngine::OnUnitAtm, &CCalcEngine::OnUnitAtm})},
        {"\t2\v+\f3\r\n", Keys({&CCalcEngine::OnDigit2, &CCalcEngine::OnAdd, &CCalcEngine::OnDigit3})},
    };
    for (const auto& c : cases) {
        const auto keys = ParseKeys(c.line);
        // This must be an ASSERT: the next line dereferences the optional, which is undefined when
        // it is empty.
        ASSERT_TRUE(keys.has_value()) << c.line;
        EXPECT_EQ(*keys, c.keys) << c.line;
    }
}

// One bad token refuses the whole line, even after good ones, and the first bad token is the one
// reported: "foo bar" gives "foo". The line with a zero byte needs its explicit length of 5, since
// a view made from the plain literal would stop at that byte.
TEST(ParseKeys, RefusesALineWithAnUnknownToken) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"2 + 3 foo", "foo"},
        {"foo bar", "foo"},
        {"1+2", "1+2"}, // tokens need blanks between them
        {"-5", "-5"},
        {"x", "x"},
        {"1e5", "1e5"},
        {"+/-/", "+/-/"},
        {"M", "M"},
        {"ｐａ", "ｐａ"}, // full-width letters are no unit
        {std::string_view("1 \0 2", 5), std::string_view("\0", 1)},
        {"\xFF\xFE", "\xFF\xFE"},
    };
    for (const auto& [line, token] : cases) {
        // A fresh string for each case, so a token left from the case before cannot make the check
        // pass.
        std::string bad;
        EXPECT_FALSE(ParseKeys(line, &bad).has_value()) << line;
        EXPECT_EQ(bad, token);
    }
    EXPECT_FALSE(ParseKeys("nope").has_value()); // the token is optional
}

TEST(Messages, NameTheTokenReadably) {
    using kesvo::keys::UnknownKeyMessage;
    EXPECT_EQ(UnknownKeyMessage("foo"), "kesvo-keys: unknown key \"foo\"; see kesvo-keys --help");
    EXPECT_EQ(UnknownKeyMessage("ｐａ"), "kesvo-keys: unknown key \"ｐａ\"; see kesvo-keys --help");
    // A quote and a backslash get a backslash before them, and bytes that are not readable text
    // become \x with two hex digits. Valid UTF-8, as in the line above, stays as it is. The length
    // 6 counts the final zero byte.
    EXPECT_EQ(UnknownKeyMessage(std::string_view("a\"\\\x01\xFF\0", 6)),
              "kesvo-keys: unknown key \"a\\\"\\\\\\x01\\xFF\\x00\"; see kesvo-keys --help");
    // The message must not grow with its token: a million bytes are shortened to a message under
    // 200 bytes that gives the full length instead.
    const std::string message = UnknownKeyMessage(std::string(1'000'000, 'x'));
    EXPECT_LT(message.size(), 200u);
    EXPECT_NE(message.find("1000000 bytes"), std::string::npos);
    EXPECT_NE(kesvo::keys::UnknownOptionMessage("--jsn").find("\"--jsn\""), std::string::npos);
}

TEST(Calculator, StartsAsTheWindowDoes) {
    Calculator calculator;
    EXPECT_EQ(calculator.Display(), "0");
    EXPECT_EQ(calculator.Window().CheckedUnit(), 0); // Pa
    // The text is compared whole, so the order of the members and the blanks between them are part
    // of what is checked.
    EXPECT_EQ(calculator.Json(),
              "{\"display\": \"0\", \"memory\": \"0\", \"unit\": \"Pa\", \"error\": false, "
              "\"accumulator\": \"0\", \"pending\": null, \"tape\": []}");
    Calculator second; // a new calculator is a new run: its Pa button is checked too
    EXPECT_EQ(second.Window().CheckedUnit(), 0);
}

struct JsonCase {
    std::string_view keys;
    std::string_view json;
};

// Each case compares the whole answer after its keys. In "1 / 3 * 3 =" the accumulator has 17
// digits, which shows that the stored value itself is 0.999999999 and not a 1 that is merely
// displayed so. In "2 * Torr" the unit key converts the entry from 2 to 0.015, while the
// accumulator stays 2 and "*" stays pending.
TEST(Calculator, AnswersInJson) {
    const JsonCase cases[] = {
        {"1 / 3 * 3 =",
         "{\"display\": \"0.999999999\", \"memory\": \"0\", \"unit\": \"Pa\", \"error\": false, "
         "\"accumulator\": \"0.99999999900000003\", \"pending\": null, \"tape\": ["
         "\"                  1\", \"[/]               3\", \"[*]               3\", \"[=]     "
         "0.999999999\"]}"},
        {"atm 5 M+ 2 -", "{\"display\": \"2\", \"memory\": \"5\", \"unit\": \"atm\", \"error\": false, "
                         "\"accumulator\": \"2\", \"pending\": \"-\", \"tape\": [\"[=]               5\", "
                         "\"                  2\"]}"},
        {"1 / 0 =", "{\"display\": \"ERROR\", \"memory\": \"0\", \"unit\": \"Pa\", \"error\": true, "
                    "\"accumulator\": \"0\", \"pending\": null, \"tape\": [\"                  1\", "
                    "\"[/]               0\", \"[=]           ERROR\"]}"},
        {"2 * Torr", "{\"display\": \"0.015\", \"memory\": \"0\", \"unit\": \"Torr\", \"error\": false, "
                     "\"accumulator\": \"2\", \"pending\": \"*\", \"tape\": [\"                  2\"]}"},
        {"mbar 4 /", "{\"display\": \"4\", \"memory\": \"0\", \"unit\": \"mbar\", \"error\": false, "
                     "\"accumulator\": \"4\", \"pending\": \"/\", \"tape\": [\"                  4\"]}"},
        {"2 +", "{\"display\": \"2\", \"memory\": \"0\", \"unit\": \"Pa\", \"error\": false, "
                "\"accumulator\": \"2\", \"pending\": \"+\", \"tape\": [\"                  2\"]}"},
    };
    for (const auto& c : cases) {
        // A new calculator for each case: unit, memory and tape last from one Run to the next and
        // would leak into the following answer.
        Calculator calculator;
        // The parsed keys are a temporary that lives until Run returns, so the span over them
        // stays valid. The result is not checked first, so the keys in the table must parse.
        calculator.Run(*ParseKeys(c.keys));
        EXPECT_EQ(calculator.Json(), c.json) << c.keys;
    }
}

TEST(JsonString, EscapesWhatJsonCannotHoldAsItIs) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "\"\""},
        {"1.5e-003", "\"1.5e-003\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\n\t\x01\x7F", "\"\\u000a\\u0009\\u0001\\u007f\""},
        {std::string_view("\0", 1), "\"\\u0000\""},
        {"計算履歴 ＋", "\"計算履歴 ＋\""},
        {"\xFF", "\"\\ufffd\""},
        {"\xE8\xA8", "\"\\ufffd\\ufffd\""},            // a cut sequence
        {"\xC0\xAF", "\"\\ufffd\\ufffd\""},            // an overlong "/"
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""}, // a surrogate
    };
    for (const auto& [text, json] : cases) EXPECT_EQ(JsonString(text), json) << text;
}

// Holds its own copy of the text, because a view into the splitter could not outlive Split, where
// the splitter is a local.
struct Line {
    std::string text;
    bool tooLong;
    bool operator==(const Line&) const = default;
};

// Feeds the chunks in order, ends with Finish as the program does at end of input, and returns
// what the sink received. The small maxLength lets nine bytes test the limit instead of more than
// a megabyte.
std::vector<Line> Split(const std::vector<std::string>& chunks, std::size_t maxLength) {
    std::vector<Line> lines;
    LineSplitter splitter(
        [&](std::string_view line, bool tooLong) {
            lines.push_back({std::string(line), tooLong});
        },
        maxLength);
    for (const auto& chunk : chunks) splitter.Feed(chunk);
    splitter.Finish();
    return lines;
}

TEST(LineSplitter, HandsOnWholeLinesFromAnyChunks) {
    using Lines = std::vector<Line>;
    // With no bytes fed, Finish must not make up an empty line.
    EXPECT_EQ(Split({}, 8), Lines{});
    // The newline ends "b" and starts nothing new, so there is no third, empty line.
    EXPECT_EQ(Split({"a\nb\n"}, 8), (Lines{{"a", false}, {"b", false}}));
    EXPECT_EQ(Split({"a", "b\nc", "d"}, 8), (Lines{{"ab", false}, {"cd", false}})); // no final newline
    EXPECT_EQ(Split({"\n\n"}, 8), (Lines{{"", false}, {"", false}}));
    // The limit is inclusive: eight bytes pass with a limit of 8, and the newline is not counted.
    EXPECT_EQ(Split({"12345678\n"}, 8), (Lines{{"12345678", false}}));
    // Too long: refused, and the next line is whole again.
    EXPECT_EQ(Split({"123456789\nok\n"}, 8), (Lines{{"", true}, {"ok", false}}));
    // The limit is passed in the second chunk, at 5 + 4 = 9 bytes. The rest is dropped up to the
    // newline, the line is reported once with empty text, and "ok" follows in full.
    EXPECT_EQ(Split({"12345", "6789", "0000", "\nok"}, 8), (Lines{{"", true}, {"ok", false}}));
    // An overlong line that has no newline is still reported, by Finish.
    EXPECT_EQ(Split({"123456789"}, 8), (Lines{{"", true}}));
    // The splitter keeps the carriage return; ParseKeys later treats it as a blank.
    EXPECT_EQ(Split({"a\r\n"}, 8), (Lines{{"a\r", false}}));
}

} // namespace
