// The calculator's keys by name: the one table that the terminal program, the tests and
// the fuzzers read to turn a written key into the engine handler it presses.
#pragma once

#include "calc_engine.h"

#include <cstddef>
#include <string_view>

namespace kesvo {

using KeyHandler = void (CCalcEngine::*)();

struct KeyName {
    std::string_view name;    // ASCII; words match in any case
    std::string_view caption; // the key's caption where it is not ASCII, matched exactly
    KeyHandler press;
};

// The first kNumberKeys keys are the digits and the point, of which a number is typed.
inline constexpr std::size_t kNumberKeys = 11;
inline constexpr KeyName kKeyNames[] = {
    {"0", {}, &CCalcEngine::OnDigit0},
    {"1", {}, &CCalcEngine::OnDigit1},
    {"2", {}, &CCalcEngine::OnDigit2},
    {"3", {}, &CCalcEngine::OnDigit3},
    {"4", {}, &CCalcEngine::OnDigit4},
    {"5", {}, &CCalcEngine::OnDigit5},
    {"6", {}, &CCalcEngine::OnDigit6},
    {"7", {}, &CCalcEngine::OnDigit7},
    {"8", {}, &CCalcEngine::OnDigit8},
    {"9", {}, &CCalcEngine::OnDigit9},
    {".", {}, &CCalcEngine::OnPoint},
    {"EXP", {}, &CCalcEngine::OnExp},
    {"+/-", {}, &CCalcEngine::OnSign},
    {"+", "＋", &CCalcEngine::OnAdd},
    {"-", "－", &CCalcEngine::OnSub},
    {"*", "×", &CCalcEngine::OnMul},
    {"/", "／", &CCalcEngine::OnDiv},
    {"=", "＝", &CCalcEngine::OnEqual},
    {"%", "％", &CCalcEngine::OnPercent},
    {"sqrt", "√", &CCalcEngine::OnSqrt},
    {"MC", {}, &CCalcEngine::OnMemClear},
    {"MR", {}, &CCalcEngine::OnMemRecall},
    {"M+", {}, &CCalcEngine::OnMemAdd},
    {"M-", {}, &CCalcEngine::OnMemSub},
    {"C", {}, &CCalcEngine::OnClear},
    {"AC", {}, &CCalcEngine::OnAllClear},
    {units::kUnitNames[units::kPa], {}, &CCalcEngine::OnUnitPa},
    {units::kUnitNames[units::kMbar], {}, &CCalcEngine::OnUnitMbar},
    {units::kUnitNames[units::kTorr], {}, &CCalcEngine::OnUnitTorr},
    {units::kUnitNames[units::kAtm], {}, &CCalcEngine::OnUnitAtm},
};

// The key written as token (its name in any case, or its caption), or nullptr.
const KeyName* FindKey(std::string_view token);
// The key that presses the handler, or nullptr.
const KeyName* FindKey(KeyHandler press);

// A token of digits and points only, one key each.
bool IsNumberToken(std::string_view token);

// The presses of one token: a number token types each character; any other token is one
// key. False for an unknown token, and nothing is appended then.
template <class Out> bool AppendPresses(std::string_view token, Out& presses) {
    if (IsNumberToken(token)) {
        for (std::size_t i = 0; i < token.size(); ++i) presses.push_back(FindKey(token.substr(i, 1))->press);
        return true;
    }
    const KeyName* key = FindKey(token);
    if (!key) return false;
    presses.push_back(key->press);
    return true;
}

} // namespace kesvo
