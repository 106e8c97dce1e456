// kesvo-keys without its input and output: key tokens to engine handlers, the calculator
// they run on, the JSON and display answers, and the splitting of input into lines.
// The program, its tests and its fuzz target share this.
#pragma once

#include "calc_engine.h"
#include "key_names.h"
#include "memory_window.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kesvo::keys {

// One key press: a handler of the engine.
using kesvo::KeyHandler;
struct KeyOp {
    KeyHandler press;
    bool operator==(const KeyOp&) const = default;
};

// Input lines longer than this many bytes (without the newline) are refused whole.
inline constexpr std::size_t kMaxLineLength = std::size_t{1} << 20;

// The keys of a line of whitespace-separated tokens: a token of only digits and "." is
// typed one character at a time; every other token is one key, words without regard to
// case. On an unknown token the result is empty and *badToken (if given) holds it.
std::optional<std::vector<KeyOp>> ParseKeys(std::string_view line, std::string* badToken = nullptr);

// The message for an unknown token, naming it (escaped and shortened to be readable).
std::string UnknownKeyMessage(std::string_view token);
// The message for an unknown command-line option, naming it.
std::string UnknownOptionMessage(std::string_view option);
// The message for a refused overlong line.
std::string LongLineMessage();

// One calculation: the engine on its in-memory window, in its start state.
class Calculator {
public:
    Calculator();
    Calculator(const Calculator&) = delete;
    Calculator& operator=(const Calculator&) = delete;

    void Run(std::span<const KeyOp> keys);
    // The main display's text.
    const std::string& Display() const { return m_window.display; }
    // {"display": ..., "memory": ..., "unit": ..., "error": ..., "accumulator": ...,
    //  "pending": ..., "tape": [...]} on one line.
    std::string Json() const;

    const CCalcEngine& Engine() const { return m_engine; }
    const CMemoryWindow& Window() const { return m_window; }

private:
    CMemoryWindow m_window;
    CCalcEngine m_engine{m_window};
};

// A JSON string literal, quotes included; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(std::string_view text);

// Splits a byte stream into lines at "\n", fed in chunks of any size. A line longer than
// kMaxLineLength is not kept: its bytes are dropped as they come, and it is handed on as
// too long. The last line needs no newline; Finish hands it on.
class LineSplitter {
public:
    using Sink = std::function<void(std::string_view line, bool tooLong)>;
    explicit LineSplitter(Sink sink, std::size_t maxLength = kMaxLineLength)
        : m_sink(std::move(sink)), m_maxLength(maxLength) {}

    void Feed(std::string_view chunk);
    void Finish();

private:
    void Append(std::string_view part);

    Sink m_sink;
    std::size_t m_maxLength;
    std::string m_line;
    bool m_tooLong = false;
    bool m_started = false; // bytes of an unfinished line have arrived
};

} // namespace kesvo::keys
