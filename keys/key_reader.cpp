/*
 * Turns text into calculator key presses and the calculator's state back into text. LineSplitter
 * cuts incoming chunks into lines of bounded length and hands them to a sink; ParseKeys maps a
 * line's tokens to engine handlers, Calculator::Run calls those handlers in order, and
 * Calculator::Json reports the resulting state. The error messages and the JSON share one strict
 * UTF-8 check, so stray bytes in a token or a display text are escaped or replaced rather than
 * copied through.
 */
#include "key_reader.h"

#include "key_names.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace kesvo::keys {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Appends the keys of one token; false if it is unknown.
bool AppendToken(std::string_view token, std::vector<KeyOp>& keys) {
    // One token may stand for several presses. They gather here first, so an unknown token leaves
    // keys as it was.
    std::vector<KeyHandler> presses;
    if (!AppendPresses(token, presses)) return false;
    for (KeyHandler press : presses) keys.push_back({press});
    return true;
}

// The length of the UTF-8 sequence at the start of text, or 0 if it is not one.
std::size_t Utf8SequenceLength(std::string_view text) {
    // Reads the first byte unconditionally, so text must not be empty.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    // The shift leaves the lead byte's payload bits. For C3 A9 the mask is 0x1F, giving 3, and the
    // loop then makes (3 << 6) | 0x29 = 0xE9.
    std::uint32_t code = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    // No overlong forms, surrogates or code points past U+10FFFF.
    if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

// A token as the messages show it: printable ASCII and UTF-8 as they are, quotes,
// backslashes and other bytes escaped, and no more than a readable length.
constexpr std::size_t kShownTokenBytes = 40;

std::string ShowToken(std::string_view token) {
    std::string shown = "\"";
    std::size_t i = 0;
    // The limit counts bytes of the token, not of the escaped output, and is tested only between
    // sequences, so a character that starts at byte 39 is still shown whole.
    while (i < token.size() && i < kShownTokenBytes) {
        const auto c = static_cast<unsigned char>(token[i]);
        const std::size_t length = Utf8SequenceLength(token.substr(i));
        if (c == '"' || c == '\\') {
            shown += '\\';
            shown += static_cast<char>(c);
        } else if (length > 1 || (length == 1 && c >= 0x20 && c < 0x7F)) {
            shown.append(token.substr(i, length));
            i += length;
            continue;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
        ++i;
    }
    shown += '"';
    if (i < token.size()) shown += " (cut; " + std::to_string(token.size()) + " bytes in all)";
    return shown;
}

} // namespace

// All or nothing: one unknown token discards the keys already read, so no part of such a line is
// returned. A blank line gives an empty list, not nullopt, and badToken is written only on
// failure.
std::optional<std::vector<KeyOp>> ParseKeys(std::string_view line, std::string* badToken) {
    std::vector<KeyOp> keys;
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        const std::string_view token = line.substr(start, i - start);
        if (!AppendToken(token, keys)) {
            if (badToken) badToken->assign(token);
            return std::nullopt;
        }
    }
    return keys;
}

std::string UnknownKeyMessage(std::string_view token) {
    return "kesvo-keys: unknown key " + ShowToken(token) + "; see kesvo-keys --help";
}

std::string UnknownOptionMessage(std::string_view option) {
    return "kesvo-keys: unknown option " + ShowToken(option) + "; see kesvo-keys --help";
}

std::string LongLineMessage() {
    return "kesvo-keys: a line longer than " + std::to_string(kMaxLineLength) + " bytes is refused";
}

Calculator::Calculator() {
    // Each calculator is one run of the program with its own window, whose Pa button the
    // first initialisation checks.
    g_bFirstInit = 1;
    m_engine.InitCalculatorState();
}

void Calculator::Run(std::span<const KeyOp> keys) {
    for (const KeyOp& key : keys) (m_engine.*key.press)();
}

std::string Calculator::Json() const {
    const std::string_view unit = units::kUnitNames[m_engine.CurrentUnit()];
    const char op = m_engine.PendingOperator();
    // A zero operator means none is pending and becomes a bare null; any other is a quoted
    // one-character string.
    const std::string pending = op ? JsonString(std::string_view(&op, 1)) : "null";
    char accumulator[40];
    // 17 significant digits let a double be read back exactly: 0.1 prints as 0.10000000000000001.
    // It goes out as a JSON string, since JSON numbers cannot express inf or nan.
    std::snprintf(accumulator, sizeof accumulator, "%.17g", m_engine.m_dAccum);

    std::string json = "{\"display\": " + JsonString(m_window.display);
    json += ", \"memory\": " + JsonString(m_window.memoryDisplay);
    json += ", \"unit\": " + JsonString(unit);
    json += ", \"error\": ";
    json += m_engine.m_bError ? "true" : "false";
    json += ", \"accumulator\": " + JsonString(accumulator);
    json += ", \"pending\": " + pending;
    json += ", \"tape\": [";
    for (std::size_t i = 0; i < m_window.tape.size(); ++i) {
        if (i > 0) json += ", ";
        json += JsonString(m_window.tape[i]);
    }
    json += "]}";
    return json;
}

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    json.reserve(text.size() + 2);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            json += escape;
        } else if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text.substr(i));
            if (length == 0) {
                json += "\\ufffd";
                ++i;
            } else {
                json.append(text.substr(i, length));
                i += length;
            }
            continue;
        } else {
            json += static_cast<char>(c);
        }
        ++i;
    }
    json += '"';
    return json;
}

void LineSplitter::Append(std::string_view part) {
    if (part.empty()) return;
    // Set even for a line already too long, so Finish still reports one that ends without a
    // newline.
    m_started = true;
    if (m_tooLong) return;
    // A line of exactly m_maxLength bytes is kept. Once over, its remaining bytes are dropped
    // until the newline, so the buffer stays bounded.
    if (m_line.size() + part.size() > m_maxLength) {
        m_tooLong = true;
        std::string().swap(m_line); // give the memory back now
        return;
    }
    m_line.append(part);
}

void LineSplitter::Feed(std::string_view chunk) {
    while (!chunk.empty()) {
        const std::size_t newline = chunk.find('\n');
        if (newline == std::string_view::npos) {
            Append(chunk);
            return;
        }
        Append(chunk.substr(0, newline));
        // Blank lines reach the sink too. The view points into m_line, which is cleared next, so a
        // sink must copy what it wants to keep.
        m_sink(m_tooLong ? std::string_view() : std::string_view(m_line), m_tooLong);
        m_line.clear();
        m_tooLong = false;
        m_started = false;
        chunk.remove_prefix(newline + 1);
    }
}

void LineSplitter::Finish() {
    // After "a\n" nothing is pending and the sink is not called; after "a\nb" it gets "b". The
    // reset makes a second Finish do nothing.
    if (m_started) m_sink(m_tooLong ? std::string_view() : std::string_view(m_line), m_tooLong);
    m_line.clear();
    m_tooLong = false;
    m_started = false;
}

} // namespace kesvo::keys
