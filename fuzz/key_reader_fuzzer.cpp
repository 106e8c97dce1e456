// Fuzzes the kesvo-keys reader: arbitrary bytes are split into lines (in one piece and in
// chunks, with a small line limit, against an independent split), and every line goes
// through the token reader and onto one running calculation as the terminal calculator
// does. Every line gets either keys, whose JSON answer must be valid one-line JSON, or a
// readable message naming a token that the line really holds.
#include "key_reader.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The size printed is the full length, while the hex dump stops after 200 bytes. The abort makes
// the fuzzing engine record the current input as a crash.
[[noreturn]] void Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "\n*** reader check failed: %s\n*** detail (%zu bytes):", what, detail.size());
    for (unsigned char c : detail.substr(0, 200)) std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

// The do/while wrapper turns the check into one statement, so it can be the whole body of a loop
// as in CheckLine. The detail expression is evaluated only when the condition fails.
#define REQUIRE(cond, what, detail)                                                                          \
    do {                                                                                                     \
        if (!(cond)) Fail(what, detail);                                                                     \
    } while (0)

// Valid UTF-8 with no control character: what a terminal shows as it stands.
bool IsReadable(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7f) return false;
        // The lead byte gives the length of the sequence; 0 marks a byte that cannot start one, a
        // stray continuation byte or 0xF8 and above.
        std::size_t n = c < 0x80             ? 1
                        : (c & 0xE0) == 0xC0 ? 2
                        : (c & 0xF0) == 0xE0 ? 3
                        : (c & 0xF8) == 0xF0 ? 4
                                             : 0;
        // The length test must come before the continuation bytes are read, or a sequence cut off
        // at the end would be read past the view. Leads 0xC0 and 0xC1 could only encode ASCII
        // overlong, and leads above 0xF4 lie beyond U+10FFFF.
        if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2) || (n == 4 && c > 0xF4)) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        if (n == 3) {
            const auto c1 = static_cast<unsigned char>(s[i + 1]);
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) return false; // overlong, surrogate
        }
        if (n == 4) {
            const auto c1 = static_cast<unsigned char>(s[i + 1]);
            // After 0xF0 a second byte below 0x90 is an overlong form; after 0xF4 one from 0x90 up
            // passes U+10FFFF.
            if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) return false;
        }
        i += n;
    }
    return true;
}

// A small JSON checker: one value, nothing after it.
class JsonChecker {
public:
    explicit JsonChecker(std::string_view s) : m_s(s) {}
    bool Valid() {
        if (!IsReadable(m_s)) return false; // also: no raw newline, one line
        SkipSpace();
        if (!Value(0)) return false;
        SkipSpace();
        return m_pos == m_s.size();
    }

private:
    // Expects m_pos on the first character of a value and leaves it just past the value on
    // success. After a failure the position means nothing, as nothing backtracks. The depth limit
    // bounds the recursion through Container.
    bool Value(int depth) {
        if (depth > 16 || m_pos >= m_s.size()) return false;
        switch (m_s[m_pos]) {
        case '{':
            return Container(depth, '}', true);
        case '[':
            return Container(depth, ']', false);
        case '"':
            return String();
        case 't':
            return Word("true");
        case 'f':
            return Word("false");
        case 'n':
            return Word("null");
        default:
            return Number();
        }
    }
    bool Container(int depth, char close, bool object) {
        ++m_pos;
        SkipSpace();
        // Only an empty container may close here. After a comma the loop demands another member,
        // so "[1,]" fails when Value meets the bracket.
        if (Peek(close)) return ++m_pos, true;
        for (;;) {
            SkipSpace();
            if (object) {
                if (!String()) return false;
                SkipSpace();
                if (!Peek(':')) return false;
                ++m_pos;
                SkipSpace();
            }
            if (!Value(depth + 1)) return false;
            SkipSpace();
            if (Peek(close)) return ++m_pos, true;
            if (!Peek(',')) return false;
            ++m_pos;
        }
    }
    bool String() {
        if (!Peek('"')) return false;
        for (++m_pos; m_pos < m_s.size(); ++m_pos) {
            const char c = m_s[m_pos];
            if (c == '"') return ++m_pos, true;
            if (c != '\\') continue;
            if (++m_pos >= m_s.size()) return false;
            const char e = m_s[m_pos];
            if (e == 'u') {
                // Ends on the fourth hex digit, not past it, because the outer loop's own
                // increment steps over that one.
                for (int k = 0; k < 4; ++k)
                    if (++m_pos >= m_s.size() || !std::isxdigit(static_cast<unsigned char>(m_s[m_pos])))
                        return false;
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }
    bool Number() {
        const std::size_t start = m_pos;
        if (Peek('-')) ++m_pos;
        // A leading 0 stands alone: for "01" only the 0 is consumed, and Valid then fails because
        // m_pos is 1 and the size is 2.
        if (Peek('0')) {
            ++m_pos;
        } else if (!Digits()) {
            return false;
        }
        if (Peek('.')) {
            ++m_pos;
            if (!Digits()) return false;
        }
        if (Peek('e') || Peek('E')) {
            ++m_pos;
            if (Peek('+') || Peek('-')) ++m_pos;
            if (!Digits()) return false;
        }
        return m_pos > start;
    }
    bool Digits() {
        const std::size_t start = m_pos;
        while (m_pos < m_s.size() && m_s[m_pos] >= '0' && m_s[m_pos] <= '9') ++m_pos;
        return m_pos > start;
    }
    bool Word(std::string_view w) {
        // Near the end of the text substr returns a shorter piece, which compares unequal, so a
        // cut-off "tru" is refused without a length test.
        if (m_s.substr(m_pos, w.size()) != w) return false;
        m_pos += w.size();
        return true;
    }
    bool Peek(char c) const { return m_pos < m_s.size() && m_s[m_pos] == c; }
    void SkipSpace() {
        while (m_pos < m_s.size() && (m_s[m_pos] == ' ' || m_s[m_pos] == '\t')) ++m_pos;
    }

    std::string_view m_s;
    // The cursor shared by all the parse methods. Valid does not rewind it, so a checker serves
    // for one call.
    std::size_t m_pos = 0;
};

using Lines = std::vector<std::pair<std::string, bool>>; // text (empty when too long), too long

// The lines as a plain split at "\n" gives them: a final newline starts no further line.
Lines ExpectedLines(std::string_view input, std::size_t maxLength) {
    Lines lines;
    std::size_t start = 0;
    // "a\n\nb" gives "a", "" and "b", while "a\n" gives only "a", because start then equals the
    // input size.
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(start, end - start);
        // A line of exactly maxLength bytes still counts as fitting.
        const bool tooLong = line.size() > maxLength;
        lines.emplace_back(tooLong ? std::string() : std::string(line), tooLong);
        start = end + 1;
    }
    return lines;
}

Lines Split(std::string_view input, std::size_t maxLength, std::size_t chunk) {
    Lines lines;
    kesvo::keys::LineSplitter splitter(
        [&](std::string_view line, bool tooLong) { lines.emplace_back(std::string(line), tooLong); },
        maxLength);
    // chunk must be at least 1, or the loop would never advance. Empty input feeds nothing and
    // goes straight to Finish.
    for (std::size_t at = 0; at < input.size(); at += chunk) splitter.Feed(input.substr(at, chunk));
    splitter.Finish();
    return lines;
}

void CheckLine(kesvo::keys::Calculator& calc, std::string_view line) {
    std::string bad;
    const auto keys = kesvo::keys::ParseKeys(line, &bad);
    if (!keys) {
        // The empty test is needed because find reports an empty string as present in every line.
        REQUIRE(!bad.empty() && line.find(bad) != std::string_view::npos,
                "the unknown token is not in the line", line);
        const std::string message = kesvo::keys::UnknownKeyMessage(bad);
        REQUIRE(IsReadable(message) && message.size() <= 400, "the unknown-key message is not readable",
                message);
        // A line with an unknown token presses no key, so the calculation stays as the earlier
        // lines left it.
        return;
    }
    for (const kesvo::keys::KeyOp& key : *keys)
        REQUIRE(key.press != nullptr, "a key without a handler", line);
    calc.Run(*keys);
    const std::string json = calc.Json();
    REQUIRE(JsonChecker(json).Valid(), "the JSON answer is not valid one-line JSON", json);
    REQUIRE(IsReadable(calc.Display()), "the display is not readable", calc.Display());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks a small line limit and the size of the chunks fed.
    const std::size_t maxLength = 1 + (data[0] >> 4) * 8;
    // A first byte of 0x23 gives a line limit of 1 + 2 * 8 = 17 and chunks of 1 + 3 = 4 bytes.
    // Chunks range from 1 to 16 bytes, so lines are often cut in the middle.
    const std::size_t chunk = 1 + (data[0] & 15);
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    const Lines expected = ExpectedLines(input, maxLength);
    // A chunk larger than the input feeds it in one piece, and the + 1 keeps the step above zero
    // when only the first byte was given.
    REQUIRE(Split(input, maxLength, input.size() + 1) == expected, "the line splitter split wrongly", input);
    REQUIRE(Split(input, maxLength, chunk) == expected, "the line splitter depends on the chunks", input);

    // The calculator is new for each input but shared by its lines, so later lines meet the state
    // left by earlier ones and a finding still replays from its input alone.
    kesvo::keys::Calculator calc;
    // The input is split again at the reader's real limit, since the small limit above would drop
    // many lines before they reached the token reader.
    for (const auto& [line, tooLong] : ExpectedLines(input, kesvo::keys::kMaxLineLength))
        if (!tooLong) CheckLine(calc, line);
    return 0;
}
