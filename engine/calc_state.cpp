/*
 * Compares and prints calculator states by expanding the KESVO_CALC_STATE list once for each job,
 * with the overloads of Same and Append chosen by field type.
 */
#include "calc_state.h"

#include <bit>
#include <cstdio>

namespace kesvo {
namespace {

// Overload resolution prefers this exact match for doubles; through the template's ==, a NaN would
// differ from itself.
bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
template <class T> bool Same(const T& a, const T& b) {
    return a == b;
}

void Append(std::string& out, const char* name, const std::string& value) {
    out += name;
    // The quotes keep an empty text visible, as in m_strDisplay="".
    out += "=\"" + value + '"';
}
void Append(std::string& out, const char* name, std::int32_t value) {
    out += name;
    out += '=' + std::to_string(value);
}
void Append(std::string& out, const char* name, double value) {
    // The longest text, such as -2.2250738585072014e-308, takes 24 characters plus the terminator.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    out += name;
    out += '=';
    out += text;
}

} // namespace

bool SameState(const CalcState& a, const CalcState& b) {
#define KESVO_STATE_FLAG(name, start) &&a.name == b.name
#define KESVO_STATE_VALUE(type, name, start) &&Same(a.name, b.name)
    // Every field expands to a term beginning with &&, so the chain needs a leading true.
    return true KESVO_CALC_STATE(KESVO_STATE_FLAG, KESVO_STATE_VALUE);
#undef KESVO_STATE_FLAG
#undef KESVO_STATE_VALUE
}

std::string DescribeState(const CalcState& state) {
    std::string out;
#define KESVO_STATE_FLAG(name, start) KESVO_STATE_VALUE(std::int32_t, name, start)
#define KESVO_STATE_VALUE(type, name, start)                                                                 \
    if (!out.empty()) out += ' ';                                                                            \
    Append(out, #name, state.name);
    KESVO_CALC_STATE(KESVO_STATE_FLAG, KESVO_STATE_VALUE)
#undef KESVO_STATE_FLAG
#undef KESVO_STATE_VALUE
    return out;
}

} // namespace kesvo
