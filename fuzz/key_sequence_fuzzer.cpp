// Fuzzes the calculator with key sequences: every input byte is one key press (a digit,
// ".", EXP, "+/-", an operator, "＝", "％", "√", a memory key, a unit key, C or AC) on the
// in-memory window, from a fresh start. After every key it checks what must always hold:
//
//  - the state's invariants: flags hold 0 or 1, at most one operator pending, exactly one
//    unit (and exactly its button pushed in), the exponent flags agree with each other and
//    with the text being typed, the digit counters stay within their limits and count the
//    digits on display;
//  - the main display holds a result text (a FormatNumber text or "ERROR") while a result
//    is shown, and a text the keys build while a number is typed; the memory display is the
//    FormatNumber text of the memory; the tape has at most 101 lines, each laid out as a
//    prefix, fill and text, and the newest line is the one shown;
//  - a refused key changes nothing at all, and a key that changed nothing was refusable;
//  - each accepted key did its own work and left the rest alone; after every evaluating
//    key the accumulator is ParseNumber of the display.
//
// When is a key refused? Its guard table is written out below (kKeys), one mask of
// conditions per key: the refusals of the calculator's keys, with the digit 0 refused on a
// lone "0" and a unit key refused for the current unit. A refused key must leave the whole
// state, every window text, the button states and the tape (by its count of appends and
// drops) exactly as they were. The converse is checked too, since a handler that refuses
// too much also changes nothing: a key that passed its guards must change something,
// except in the few states where its work is already done (C or AC on a cleared state, MC
// on an empty memory, MR repeated, an operator replacing itself, M+ or M- of a value too
// small to move the memory). IsDoneAlready lists exactly these.
#include "calc_engine.h"
#include "display_codec.h"
#include "display_text_shapes.h"
#include "entry_limits.h"
#include "key_names.h"
#include "memory_window.h"
#include "resource.h"
#include "units.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using kesvo::CCalcEngine;
using kesvo::fuzz::TypedText;

constexpr std::size_t kMaxTapeLines = 101;

// The window operations over CMemoryWindow, counting what the engine does to the tape and
// noting any use of the window that breaks its protocol.
class ObservedWindow final : public kesvo::IWindowOps {
public:
    kesvo::CMemoryWindow mem;
    std::uint64_t appends = 0;
    std::uint64_t drops = 0;
    bool dropOwed = false; // an append past index 100 not yet followed by a drop
    const char* fault = nullptr;

    std::string ReadDisplay() const override { return mem.ReadDisplay(); }
    void WriteDisplay(std::string_view text) override { mem.WriteDisplay(text); }
    void WriteMemoryDisplay(std::string_view text) override { mem.WriteMemoryDisplay(text); }
    int AppendTapeLine(std::string_view line) override {
        if (dropOwed) fault = "a line was appended before the oldest was dropped";
        ++appends;
        const int index = mem.AppendTapeLine(line);
        dropOwed = index > 100;
        return index;
    }
    int DropOldestTapeLine() override {
        if (!dropOwed) fault = "the oldest tape line was dropped with the tape not full";
        dropOwed = false;
        ++drops;
        return mem.DropOldestTapeLine();
    }
    void ShowTapeLine(int index) override {
        if (dropOwed) fault = "a tape line was shown before the oldest was dropped";
        if (index != static_cast<int>(mem.tape.size()) - 1) fault = "the shown tape line is not the newest";
        mem.ShowTapeLine(index);
    }
    void SetUnitButton(int id, bool checked) override {
        if (id < IDC_UNIT_PA || id > IDC_UNIT_ATM) fault = "set unit button on a control that is no unit";
        mem.SetUnitButton(id, checked);
    }
    void SetDisplayFont(std::string_view) override { fault = "the engine set the display font"; }
};

// Everything a key could change: the state (doubles by their bits), the window, and the
// tape by its count of appends and drops (the only two ways it changes).
struct Snapshot {
    kesvo::CalcState state;
    std::string windowDisplay;
    std::string memoryDisplay;
    std::array<bool, kesvo::units::kUnitCount> units{};
    int shownTapeLine = -1;
    std::uint64_t appends = 0;
    std::uint64_t drops = 0;

    bool operator==(const Snapshot& o) const {
        return kesvo::SameState(state, o.state) && windowDisplay == o.windowDisplay &&
               memoryDisplay == o.memoryDisplay && units == o.units && shownTapeLine == o.shownTapeLine &&
               appends == o.appends && drops == o.drops;
    }
};

Snapshot Take(const CCalcEngine& e, const ObservedWindow& w) {
    return {e.State(), w.mem.display, w.mem.memoryDisplay, w.mem.unitChecked, w.mem.shownTapeLine,
            w.appends, w.drops};
}

// The state as it was before the key, with its pending operator and unit.
struct Before : kesvo::CalcState {
    char pendingOp; // '+', '-', '*', '/', or '\0'
    int unit;
};

Before Remember(const CCalcEngine& e) {
    return {e.State(), e.PendingOperator(), e.CurrentUnit()};
}

// Guard conditions, one bit each.
enum Guard : unsigned {
    kIfError = 1u << 0,
    kIfNewEntry = 1u << 1,
    kIfExpMode = 1u << 2,
    kIfPoint = 1u << 3,
    kIfAwaitSign = 1u << 4,
    kIfAwaitDigit = 1u << 5,
    kIfDisplayZero = 1u << 6, // the display is exactly "0"
    kIfDigitLimit = 1u << 7,  // typing, and the counter of the part being typed is full
    kIfOwnUnit = 1u << 8,     // the key's unit is the current one
};
constexpr unsigned kIfAwaiting = kIfAwaitSign | kIfAwaitDigit;

enum class Kind {
    Digit,
    Point,
    Exp,
    Sign,
    AddSub,
    MulDiv,
    Equal,
    Percent,
    Sqrt,
    MemClear,
    MemRecall,
    MemAddSub,
    Unit,
    Clear,
    AllClear
};

// A key by its name in the table of key names, which gives its handler.
struct Key {
    const char* name;
    Kind kind;
    unsigned refusedWhile;
    int arg; // digit, operator character, unit index, or +1 / -1 for M+ / M-
};

constexpr unsigned kDigitGuard = kIfError | kIfDigitLimit;
constexpr Key kKeys[] = {
    {"0", Kind::Digit, kDigitGuard | kIfDisplayZero, 0},
    {"1", Kind::Digit, kDigitGuard, 1},
    {"2", Kind::Digit, kDigitGuard, 2},
    {"3", Kind::Digit, kDigitGuard, 3},
    {"4", Kind::Digit, kDigitGuard, 4},
    {"5", Kind::Digit, kDigitGuard, 5},
    {"6", Kind::Digit, kDigitGuard, 6},
    {"7", Kind::Digit, kDigitGuard, 7},
    {"8", Kind::Digit, kDigitGuard, 8},
    {"9", Kind::Digit, kDigitGuard, 9},
    {".", Kind::Point, kIfError | kIfPoint | kIfExpMode, 0},
    {"EXP", Kind::Exp, kIfError | kIfNewEntry | kIfExpMode | kIfDisplayZero, 0},
    {"+/-", Kind::Sign, kIfError | kIfDisplayZero, 0},
    {"+", Kind::AddSub, kIfError | kIfAwaitDigit, '+'},
    {"-", Kind::AddSub, kIfError | kIfAwaitDigit, '-'},
    {"*", Kind::MulDiv, kIfError | kIfAwaiting, '*'},
    {"/", Kind::MulDiv, kIfError | kIfAwaiting, '/'},
    {"=", Kind::Equal, kIfError | kIfAwaiting, 0},
    {"%", Kind::Percent, kIfError | kIfAwaiting, 0},
    {"sqrt", Kind::Sqrt, kIfError | kIfAwaiting, 0},
    {"MC", Kind::MemClear, kIfError, 0},
    {"MR", Kind::MemRecall, kIfError, 0},
    {"M+", Kind::MemAddSub, kIfError | kIfAwaiting, +1},
    {"M-", Kind::MemAddSub, kIfError | kIfAwaiting, -1},
    {"Pa", Kind::Unit, kIfOwnUnit, kesvo::units::kPa},
    {"mbar", Kind::Unit, kIfOwnUnit, kesvo::units::kMbar},
    {"Torr", Kind::Unit, kIfOwnUnit, kesvo::units::kTorr},
    {"atm", Kind::Unit, kIfOwnUnit, kesvo::units::kAtm},
    {"C", Kind::Clear, 0, 0},
    {"AC", Kind::AllClear, 0, 0},
};
constexpr std::size_t kKeyCount = std::size(kKeys);

// The handlers of kKeys, in its order.
const std::array<kesvo::KeyHandler, kKeyCount>& Presses() {
    static const auto presses = [] {
        std::array<kesvo::KeyHandler, kKeyCount> found{};
        for (std::size_t i = 0; i < kKeyCount; ++i) {
            const kesvo::KeyName* key = kesvo::FindKey(kKeys[i].name);
            if (!key) {
                std::fprintf(stderr, "*** the key %s has no handler\n", kKeys[i].name);
                std::abort();
            }
            found[i] = key->press;
        }
        return found;
    }();
    return presses;
}

unsigned Conditions(const Before& b, const Key& key) {
    unsigned c = 0;
    if (b.m_bError) c |= kIfError;
    if (b.m_bNewEntry) c |= kIfNewEntry;
    if (b.m_bExpMode) c |= kIfExpMode;
    if (b.m_bPoint) c |= kIfPoint;
    if (b.m_bAwaitExpSign) c |= kIfAwaitSign;
    if (b.m_bAwaitExpDigit) c |= kIfAwaitDigit;
    if (b.m_strDisplay == "0") c |= kIfDisplayZero;
    if (!b.m_bNewEntry && (b.m_bExpMode ? b.m_nExpDigits >= kesvo::kMaxExponentDigits
                                        : b.m_nMantDigits >= kesvo::kMaxMantissaDigits))
        c |= kIfDigitLimit;
    if (key.kind == Kind::Unit && b.unit == key.arg) c |= kIfOwnUnit;
    return c;
}

// The keys pressed so far, for the report of a finding.
std::vector<const Key*> g_pressed;

[[noreturn]] void Fail(const char* what, const CCalcEngine& e, const ObservedWindow& w) {
    std::fprintf(stderr, "\n*** key sequence check failed: %s\n*** keys:", what);
    for (const Key* k : g_pressed) std::fprintf(stderr, " %s", k->name);
    std::fprintf(stderr, "\n*** window \"%s\" memory display \"%s\" tape %zu\n*** %s\n",
                 w.mem.display.c_str(), w.mem.memoryDisplay.c_str(), w.mem.tape.size(),
                 kesvo::DescribeState(e.State()).c_str());
    for (const std::string& line : w.mem.tape) std::fprintf(stderr, "*** |%s|\n", line.c_str());
    std::abort();
}

#define REQUIRE(cond, what)                                                                                  \
    do {                                                                                                     \
        if (!(cond)) Fail(what, e, w);                                                                       \
    } while (0)

std::string Format(double v) {
    bool error = false;
    return kesvo::codec::Format(v, error);
}

bool SameDouble(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

// The invariants and text shapes that hold after every key.
void CheckState(const CCalcEngine& e, const ObservedWindow& w) {
    REQUIRE(w.fault == nullptr, w.fault);
    for (auto flag : kesvo::kStateFlags)
        REQUIRE(e.*flag == 0 || e.*flag == 1, "a flag holds neither 0 nor 1");
    int ops = 0, units = 0;
    for (auto flag : kesvo::kOperatorFlags) ops += e.*flag;
    for (auto flag : kesvo::kUnitFlags) units += e.*flag;
    REQUIRE(ops <= 1, "more than one operator pending");
    REQUIRE(units == 1, "not exactly one unit");
    REQUIRE(w.mem.CheckedUnit() == e.CurrentUnit(), "the pushed-in unit button is not the current unit");
    REQUIRE(!(e.m_bAwaitExpSign && e.m_bAwaitExpDigit), "awaiting an exponent sign and digit at once");
    REQUIRE(!(e.m_bAwaitExpSign || e.m_bAwaitExpDigit) || e.m_bExpMode,
            "awaiting exponent input outside EXP");
    REQUIRE(e.m_nMantDigits >= 0 && e.m_nMantDigits <= kesvo::kMaxMantissaDigits,
            "mantissa digit counter out of its range");
    REQUIRE(e.m_nExpDigits >= 0 && e.m_nExpDigits <= kesvo::kMaxExponentDigits,
            "exponent digit counter out of its range");
    REQUIRE(e.m_strDisplay == w.mem.display, "the main display differs from the display text");
    REQUIRE(!e.m_bError || e.m_bNewEntry, "an error with no result on display");
    REQUIRE(e.m_strDisplay != "ERROR" || e.m_bError, "ERROR on display without the error state");

    if (e.m_bNewEntry) {
        REQUIRE(kesvo::fuzz::IsResultText(e.m_strDisplay),
                "a result on display that FormatNumber cannot make");
        REQUIRE(!e.m_bPoint && !e.m_bExpMode, "a result on display with entry flags set");
    } else {
        const std::optional<TypedText> t = kesvo::fuzz::ReadTypedText(e.m_strDisplay);
        REQUIRE(t.has_value(), "a number being typed that the keys cannot build");
        REQUIRE(t->point == (e.m_bPoint != 0), "the point flag disagrees with the display");
        REQUIRE(t->exponent == (e.m_bExpMode != 0), "the exponent flag disagrees with the display");
        const bool noExpInput = t->exponent && t->exponentDigits == 0;
        REQUIRE(e.m_bAwaitExpSign == (noExpInput && t->exponentSign == 0),
                "awaiting a sign disagrees with display");
        REQUIRE(e.m_bAwaitExpDigit == (noExpInput && t->exponentSign != 0),
                "awaiting a digit disagrees with display");
        // The key 0 on a lone "0" of a new number counts as a digit although the text
        // shows none beyond its leading zero.
        const bool leadingZero = e.m_strDisplay.find_first_not_of('-') != std::string::npos &&
                                 e.m_strDisplay[e.m_strDisplay.find_first_not_of('-')] == '0';
        REQUIRE(e.m_nMantDigits == t->mantissaDigits ||
                    (leadingZero && e.m_nMantDigits == t->mantissaDigits + 1),
                "the mantissa digit counter disagrees with the display");
        REQUIRE(e.m_nExpDigits == t->exponentDigits, "the exponent digit counter disagrees with the display");
    }

    // The memory changes seldom; its text is formatted again only when it has.
    static std::uint64_t shownBits = 0;
    static std::string shownText = "0";
    if (std::bit_cast<std::uint64_t>(e.m_dMemory) != shownBits) {
        shownBits = std::bit_cast<std::uint64_t>(e.m_dMemory);
        shownText = Format(e.m_dMemory);
    }
    REQUIRE(w.mem.memoryDisplay == shownText, "the memory display is not the memory's text");
    REQUIRE(w.mem.tape.size() <= kMaxTapeLines, "more than 101 tape lines");
    REQUIRE(w.mem.tape.empty() || w.mem.shownTapeLine == static_cast<int>(w.mem.tape.size()) - 1,
            "the newest tape line is not the one shown");
}

// The tape lines the key appended, oldest first.
std::vector<kesvo::fuzz::TapeLine> NewLines(const CCalcEngine& e, const ObservedWindow& w,
                                            std::uint64_t count) {
    REQUIRE(count <= w.mem.tape.size(), "more lines appended than the tape holds");
    std::vector<kesvo::fuzz::TapeLine> lines;
    for (std::size_t i = w.mem.tape.size() - count; i < w.mem.tape.size(); ++i) {
        const std::optional<kesvo::fuzz::TapeLine> line = kesvo::fuzz::ReadTapeLine(w.mem.tape[i]);
        REQUIRE(line.has_value(), "a tape line laid out wrongly");
        const bool result = line->op == '=' || line->op == '%' || line->op == 's';
        REQUIRE(result ? kesvo::fuzz::IsResultText(line->text)
                       : kesvo::fuzz::IsFormatText(line->text) || kesvo::fuzz::ReadTypedText(line->text),
                "a tape line with a text no display can hold");
        lines.push_back(*line);
    }
    return lines;
}

// An accepted key that may change nothing because its work is already done.
bool IsDoneAlready(const Key& key, const Before& b) {
    switch (key.kind) {
    case Kind::Clear:
    case Kind::AllClear:
        return true;
    case Kind::MemClear:
        return std::bit_cast<std::uint64_t>(b.m_dMemory) == 0;
    case Kind::MemRecall:
        return b.m_bNewEntry && b.m_bOperandShown;
    case Kind::AddSub:
    case Kind::MulDiv:
        return b.m_bNewEntry && !b.m_bOperandShown && !b.m_bAwaitExpSign && b.pendingOp == key.arg;
    case Kind::MemAddSub:
        return b.m_bNewEntry != 0;
    default:
        return false;
    }
}

double Combine(char op, double accum, double v) {
    switch (op) {
    case '+':
        return accum + v;
    case '-':
        return accum - v;
    case '*':
        return v * accum;
    case '/':
        return accum / v;
    default:
        return v;
    }
}

// Percent with the pending operator: + and - take the percentage of the accumulator.
double Percent(char op, double accum, double v) {
    const double p = v * 0.01;
    switch (op) {
    case '+':
        return accum + accum * p;
    case '-':
        return accum - accum * p;
    case '*':
        return (v * accum) * 0.01;
    case '/':
        return accum / p;
    default:
        return p;
    }
}

// An evaluation ("＝", "％", an operator key) with the operand text as it stood before.
void CheckEvaluated(const CCalcEngine& e, const ObservedWindow& w, const Before& b, double expected,
                    std::uint64_t lines, char resultOp, bool recordBare) {
    const std::uint64_t operandLines = (b.pendingOp != '\0' || recordBare) ? 1 : 0;
    REQUIRE(lines == operandLines + (resultOp ? 1 : 0), "an evaluation wrote the wrong number of tape lines");
    const auto tape = NewLines(e, w, lines);
    if (operandLines) {
        REQUIRE(tape.front().op == (b.pendingOp != '\0' ? b.pendingOp : ' '),
                "the operand line has the wrong operator");
        REQUIRE(tape.front().text == b.m_strDisplay, "the operand line does not show the operand as typed");
    }
    if (resultOp)
        REQUIRE(tape.back().op == resultOp && tape.back().text == e.m_strDisplay,
                "the result line does not show the result");
    REQUIRE(e.m_strDisplay == Format(expected), "an evaluation shows the wrong result");
    REQUIRE(SameDouble(e.m_dAccum, CCalcEngine::ParseNumber(e.m_strDisplay)),
            "the accumulator is not the value on display");
    REQUIRE(e.m_bNewEntry && !e.m_bPoint && !e.m_bExpMode && !e.m_bOperandShown,
            "an evaluation left the entry flags wrong");
}

// What the accepted key must have done, and left alone.
void CheckAccepted(const Key& key, const Before& b, const Snapshot& before, const CCalcEngine& e,
                   const ObservedWindow& w) {
    const Snapshot after = Take(e, w);
    REQUIRE(after != before || IsDoneAlready(key, b), "a key that passed its guards changed nothing");
    const std::uint64_t lines = after.appends - before.appends;
    bool accumMayChange = false, memoryMayChange = false, opsMayChange = false;
    const bool unitKey = key.kind == Kind::Unit;
    const bool countersMayChange = key.kind == Kind::Digit || (key.kind == Kind::Point && b.m_bNewEntry) ||
                                   key.kind == Kind::Clear || key.kind == Kind::AllClear;
    const double v = CCalcEngine::ParseNumber(b.m_strDisplay);

    switch (key.kind) {
    case Kind::Digit: {
        const std::string digit(1, static_cast<char>('0' + key.arg));
        REQUIRE(e.m_strDisplay == ((b.m_bNewEntry || b.m_strDisplay == "0") ? digit : b.m_strDisplay + digit),
                "a digit key built the wrong text");
        REQUIRE(!e.m_bNewEntry && !e.m_bAwaitExpSign && !e.m_bAwaitExpDigit && !e.m_bOperandShown,
                "a digit key left the entry flags wrong");
        break;
    }
    case Kind::Point:
        REQUIRE(e.m_strDisplay == (b.m_bNewEntry ? std::string("0.") : b.m_strDisplay + "."),
                "the point built the wrong text");
        REQUIRE(e.m_bPoint && !e.m_bNewEntry && !e.m_bOperandShown, "the point left the entry flags wrong");
        if (b.m_bNewEntry)
            REQUIRE(e.m_nMantDigits == 0 && e.m_nExpDigits == 0, "a new number kept old digit counts");
        break;
    case Kind::Exp:
        REQUIRE(e.m_strDisplay == b.m_strDisplay + "e" && e.m_bExpMode && e.m_bAwaitExpSign,
                "EXP did not start an exponent");
        REQUIRE(e.m_bOperandShown == b.m_bOperandShown, "EXP changed the operand flag");
        break;
    case Kind::Sign: {
        const bool wasNegative = !b.m_strDisplay.empty() && b.m_strDisplay.front() == '-';
        if (b.m_bNewEntry) {
            REQUIRE(!e.m_strDisplay.empty() && (e.m_strDisplay.front() == '-') != wasNegative,
                    "+/- did not flip the sign of a result");
            REQUIRE(e.m_bOperandShown, "+/- on a result did not make it an operand");
        } else {
            REQUIRE(e.m_strDisplay == (wasNegative ? b.m_strDisplay.substr(1) : "-" + b.m_strDisplay),
                    "+/- changed more than the sign of a number being typed");
            REQUIRE(e.m_bOperandShown == b.m_bOperandShown, "+/- while typing changed the operand flag");
        }
        break;
    }
    case Kind::AddSub:
    case Kind::MulDiv:
        opsMayChange = true;
        REQUIRE(!e.m_bOperandShown, "an operator key left the operand flag set");
        if (key.kind == Kind::AddSub && b.m_bAwaitExpSign) {
            REQUIRE(e.m_strDisplay == b.m_strDisplay + static_cast<char>(key.arg) && !e.m_bAwaitExpSign &&
                        e.m_bAwaitExpDigit,
                    "the exponent sign was typed wrongly");
            REQUIRE(e.PendingOperator() == b.pendingOp && lines == 0, "the exponent sign evaluated");
        } else if (b.m_bNewEntry && b.pendingOp != '\0' && !b.m_bOperandShown) {
            REQUIRE(e.PendingOperator() == key.arg && lines == 0 && e.m_strDisplay == b.m_strDisplay,
                    "an operator key did more than replace the pending operator");
        } else {
            accumMayChange = true;
            CheckEvaluated(e, w, b, Combine(b.pendingOp, b.m_dAccum, v), lines, 0, true);
            REQUIRE(e.PendingOperator() == key.arg, "the operator key is not pending after it");
        }
        break;
    case Kind::Equal:
        accumMayChange = opsMayChange = true;
        CheckEvaluated(e, w, b, Combine(b.pendingOp, b.m_dAccum, v), lines, '=', false);
        REQUIRE(e.PendingOperator() == '\0', "an operator is pending after =");
        break;
    case Kind::Percent:
        accumMayChange = opsMayChange = true;
        CheckEvaluated(e, w, b, Percent(b.pendingOp, b.m_dAccum, v), lines, '%', false);
        REQUIRE(e.PendingOperator() == '\0', "an operator is pending after %");
        break;
    case Kind::Sqrt: {
        REQUIRE(lines == 2, "the square root did not write two tape lines");
        const auto tape = NewLines(e, w, lines);
        REQUIRE(tape[0].op == ' ' && tape[0].text == b.m_strDisplay,
                "the square root's operand line is wrong");
        REQUIRE(tape[1].op == 's' && tape[1].text == e.m_strDisplay,
                "the square root's result line is wrong");
        // Roots strictly between 0.999999994 and 1.000000015 show as exactly 1; the root
        // of a negative value is an error.
        const double r = std::sqrt(v);
        const std::string expected = (r > 0.999999994 && r < 1.000000015) ? std::string("1")
                                     : (r == 0 || std::isnan(r))          ? std::string(v < 0 ? "ERROR" : "0")
                                                                          : Format(r);
        REQUIRE(e.m_strDisplay == expected, "the square root shows the wrong value");
        REQUIRE(e.m_bNewEntry && !e.m_bPoint && !e.m_bExpMode && e.m_bOperandShown,
                "the square root left the entry flags wrong");
        break;
    }
    case Kind::MemClear:
        memoryMayChange = true;
        REQUIRE(std::bit_cast<std::uint64_t>(e.m_dMemory) == 0, "MC did not clear the memory");
        REQUIRE(e.m_strDisplay == b.m_strDisplay && e.m_bOperandShown == b.m_bOperandShown,
                "MC changed the display");
        break;
    case Kind::MemRecall:
        REQUIRE(e.m_strDisplay == Format(b.m_dMemory), "MR did not show the memory");
        REQUIRE(e.m_bNewEntry && !e.m_bPoint && !e.m_bExpMode && !e.m_bAwaitExpSign && !e.m_bAwaitExpDigit &&
                    e.m_bOperandShown,
                "MR did not end the number being typed");
        REQUIRE(e.m_bError == (b.m_bError || std::isinf(b.m_dMemory)), "MR set the error state wrongly");
        break;
    case Kind::MemAddSub: {
        memoryMayChange = true;
        if (!b.m_bNewEntry) {
            accumMayChange = opsMayChange = true;
            CheckEvaluated(e, w, b, Combine(b.pendingOp, b.m_dAccum, v), lines, '=', false);
            REQUIRE(e.PendingOperator() == '\0', "an operator is pending after the = of M+ or M-");
        } else {
            REQUIRE(lines == 0 && e.m_strDisplay == b.m_strDisplay && e.m_bOperandShown == b.m_bOperandShown,
                    "M+ or M- on a result changed the display");
        }
        const double shown = CCalcEngine::ParseNumber(e.m_strDisplay);
        REQUIRE(SameDouble(e.m_dMemory, key.arg > 0 ? shown + b.m_dMemory : b.m_dMemory - shown),
                "M+ or M- computed the wrong memory");
        REQUIRE(e.m_bError == (b.m_bError || std::isinf(e.m_dMemory) || e.m_strDisplay == "ERROR"),
                "M+ or M- set the error state wrongly");
        break;
    }
    case Kind::Unit: {
        REQUIRE(e.CurrentUnit() == key.arg, "a unit key did not choose its unit");
        const bool converts = !b.m_bError && !b.m_bAwaitExpSign && !b.m_bAwaitExpDigit;
        if (converts) {
            const auto from = static_cast<kesvo::units::Unit>(b.unit);
            const auto to = static_cast<kesvo::units::Unit>(key.arg);
            REQUIRE(e.m_strDisplay == Format(kesvo::units::Convert(v, from, to)),
                    "a unit key converted wrongly");
            REQUIRE(e.m_bNewEntry && !e.m_bPoint && !e.m_bExpMode && e.m_bOperandShown,
                    "a conversion did not leave a result on display");
        } else {
            REQUIRE(e.m_strDisplay == b.m_strDisplay && e.m_bNewEntry == b.m_bNewEntry &&
                        e.m_bPoint == b.m_bPoint && e.m_bExpMode == b.m_bExpMode &&
                        e.m_bAwaitExpSign == b.m_bAwaitExpSign && e.m_bAwaitExpDigit == b.m_bAwaitExpDigit &&
                        e.m_bOperandShown == b.m_bOperandShown && e.m_bError == b.m_bError,
                    "a unit change without conversion changed the entry");
        }
        break;
    }
    case Kind::AllClear:
        accumMayChange = opsMayChange = true;
        REQUIRE(std::bit_cast<std::uint64_t>(e.m_dAccum) == 0 && e.PendingOperator() == '\0',
                "AC kept the accumulator or the operator");
        [[fallthrough]];
    case Kind::Clear:
        REQUIRE(e.m_strDisplay == "0" && !e.m_bError && !e.m_bPoint && !e.m_bExpMode && !e.m_bAwaitExpSign &&
                    !e.m_bAwaitExpDigit && !e.m_bNewEntry && !e.m_bOperandShown && e.m_nMantDigits == 0 &&
                    e.m_nExpDigits == 0,
                "C or AC did not clear the entry");
        break;
    }

    // Only evaluations and the square root write the tape (AC changes the accumulator too).
    const bool writesTape = key.kind == Kind::Sqrt || (accumMayChange && key.kind != Kind::AllClear);
    if (!writesTape) REQUIRE(lines == 0, "a key wrote the tape that never writes it");
    const bool errorFollowsDisplay = key.kind != Kind::MemAddSub && key.kind != Kind::MemRecall &&
                                     key.kind != Kind::Clear && key.kind != Kind::AllClear &&
                                     !(key.kind == Kind::Unit && b.m_bError);
    if (errorFollowsDisplay)
        REQUIRE(e.m_bError == (e.m_strDisplay == "ERROR"), "the error state disagrees with the display");
    if (!accumMayChange)
        REQUIRE(SameDouble(e.m_dAccum, b.m_dAccum), "a key changed the accumulator that never does");
    if (!memoryMayChange)
        REQUIRE(SameDouble(e.m_dMemory, b.m_dMemory), "a key changed the memory that never does");
    if (!opsMayChange) REQUIRE(e.PendingOperator() == b.pendingOp, "a key changed the pending operator");
    if (!unitKey) REQUIRE(e.CurrentUnit() == b.unit, "a key changed the unit that never does");
    if (!countersMayChange)
        REQUIRE(e.m_nMantDigits == b.m_nMantDigits && e.m_nExpDigits == b.m_nExpDigits,
                "a key changed the digit counters");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ObservedWindow w;
    CCalcEngine e(w);
    g_pressed.clear();
    kesvo::g_bFirstInit = 1;
    e.InitCalculatorState();
    CheckState(e, w);
    REQUIRE(e.m_strDisplay == "0" && w.mem.memoryDisplay == "0" && w.mem.tape.empty() && e.m_bUnitPa &&
                w.mem.CheckedUnit() == kesvo::units::kPa,
            "the start state is wrong");

    for (std::size_t i = 0; i < size; ++i) {
        const Key& key = kKeys[data[i] % kKeyCount];
        g_pressed.push_back(&key);
        const Before b = Remember(e);
        const Snapshot before = Take(e, w);
        const bool refused = (Conditions(b, key) & key.refusedWhile) != 0;
        (e.*Presses()[data[i] % kKeyCount])();
        CheckState(e, w);
        if (refused)
            REQUIRE(Take(e, w) == before, "a refused key changed something");
        else
            CheckAccepted(key, b, before, e, w);
    }
    return 0;
}
