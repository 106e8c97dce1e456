#include "key_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace kesvo::keys {
namespace {

// The characters of a number token, each one key.
struct CharKey {
    char c;
    KeyHandler press;
};
constexpr CharKey kCharKeys[] = {
    {'0', &CCalcEngine::OnDigit0}, {'1', &CCalcEngine::OnDigit1}, {'2', &CCalcEngine::OnDigit2},
    {'3', &CCalcEngine::OnDigit3}, {'4', &CCalcEngine::OnDigit4}, {'5', &CCalcEngine::OnDigit5},
    {'6', &CCalcEngine::OnDigit6}, {'7', &CCalcEngine::OnDigit7}, {'8', &CCalcEngine::OnDigit8},
    {'9', &CCalcEngine::OnDigit9}, {'.', &CCalcEngine::OnPoint},
};

// The operators: their tokens, and their flag for the pending operator, tested in this order.
struct OperatorKey {
    std::string_view token;
    std::string_view wideToken; // the key's caption
    std::int32_t CCalcEngine::*pending;
    KeyHandler press;
};
constexpr OperatorKey kOperatorKeys[] = {
    {"+", "＋", &CCalcEngine::m_bOpAdd, &CCalcEngine::OnAdd},
    {"-", "－", &CCalcEngine::m_bOpSub, &CCalcEngine::OnSub},
    {"*", "×", &CCalcEngine::m_bOpMul, &CCalcEngine::OnMul},
    {"/", "／", &CCalcEngine::m_bOpDiv, &CCalcEngine::OnDiv},
};

// The units: token and JSON name, and their flag.
struct UnitKey {
    std::string_view name;
    std::int32_t CCalcEngine::*current;
    KeyHandler press;
};
constexpr UnitKey kUnitKeys[] = {
    {"Pa", &CCalcEngine::m_bUnitPa, &CCalcEngine::OnUnitPa},
    {"mbar", &CCalcEngine::m_bUnitMbar, &CCalcEngine::OnUnitMbar},
    {"Torr", &CCalcEngine::m_bUnitTorr, &CCalcEngine::OnUnitTorr},
    {"atm", &CCalcEngine::m_bUnitAtm, &CCalcEngine::OnUnitAtm},
};

// Every other key, by its tokens.
struct WordKey {
    std::string_view token;
    std::string_view wideToken;
    KeyHandler press;
};
constexpr WordKey kWordKeys[] = {
    {"EXP", {}, &CCalcEngine::OnExp},      {"+/-", {}, &CCalcEngine::OnSign},
    {"=", "＝", &CCalcEngine::OnEqual},    {"%", "％", &CCalcEngine::OnPercent},
    {"sqrt", "√", &CCalcEngine::OnSqrt},   {"MC", {}, &CCalcEngine::OnMemClear},
    {"MR", {}, &CCalcEngine::OnMemRecall}, {"M+", {}, &CCalcEngine::OnMemAdd},
    {"M-", {}, &CCalcEngine::OnMemSub},    {"C", {}, &CCalcEngine::OnClear},
    {"AC", {}, &CCalcEngine::OnAllClear},
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::optional<KeyHandler> FindCharKey(char c) {
    for (const auto& key : kCharKeys)
        if (key.c == c) return key.press;
    return std::nullopt;
}

std::optional<KeyHandler> FindWordKey(std::string_view token) {
    for (const auto& key : kOperatorKeys)
        if (token == key.token || token == key.wideToken) return key.press;
    for (const auto& key : kUnitKeys)
        if (SameWord(token, key.name)) return key.press;
    for (const auto& key : kWordKeys)
        if (SameWord(token, key.token) || (!key.wideToken.empty() && token == key.wideToken))
            return key.press;
    return std::nullopt;
}

// Appends the keys of one token; false if it is unknown.
bool AppendToken(std::string_view token, std::vector<KeyOp>& keys) {
    const bool number =
        std::all_of(token.begin(), token.end(), [](char c) { return FindCharKey(c).has_value(); });
    if (number) {
        for (char c : token) keys.push_back({*FindCharKey(c)});
        return true;
    }
    if (auto press = FindWordKey(token)) {
        keys.push_back({*press});
        return true;
    }
    return false;
}

// The length of the UTF-8 sequence at the start of text, or 0 if it is not one.
std::size_t Utf8SequenceLength(std::string_view text) {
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
    std::string_view unit = "?"; // never: exactly one unit flag is set
    for (const auto& key : kUnitKeys)
        if (m_engine.*key.current) {
            unit = key.name;
            break;
        }
    std::string pending = "null";
    for (const auto& key : kOperatorKeys)
        if (m_engine.*key.pending) {
            pending = JsonString(key.token);
            break;
        }
    char accumulator[40];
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
    m_started = true;
    if (m_tooLong) return;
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
        m_sink(m_tooLong ? std::string_view() : std::string_view(m_line), m_tooLong);
        m_line.clear();
        m_tooLong = false;
        m_started = false;
        chunk.remove_prefix(newline + 1);
    }
}

void LineSplitter::Finish() {
    if (m_started) m_sink(m_tooLong ? std::string_view() : std::string_view(m_line), m_tooLong);
    m_line.clear();
    m_tooLong = false;
    m_started = false;
}

} // namespace kesvo::keys
