// The calculator state: every field a key can change, listed once, in KESVO_CALC_STATE.
// The engine holds it; the tests and the fuzzer copy, compare and print it through the
// helpers below, so that a new field reaches all of them without another list.
#pragma once

#include <cstdint>
#include <string>

namespace kesvo {

// The fields in order. FLAG(name, start) is a flag that holds 0 or 1; VALUE(type, name,
// start) any other field. m_bOperandShown is set while the display holds an operand that
// "√", "MR", a unit conversion or "+/-" on a result put there: an operator key then
// evaluates it instead of replacing the pending operator.
#define KESVO_CALC_STATE(FLAG, VALUE)                                                                        \
    VALUE(std::string, m_strDisplay, )                                                                       \
    FLAG(m_bError, 0)                                                                                        \
    FLAG(m_bPoint, 0)                                                                                        \
    FLAG(m_bExpMode, 0)                                                                                      \
    FLAG(m_bAwaitExpSign, 0)                                                                                 \
    FLAG(m_bAwaitExpDigit, 0)                                                                                \
    FLAG(m_bNewEntry, 0)                                                                                     \
    FLAG(m_bOpAdd, 0)                                                                                        \
    FLAG(m_bOpSub, 0)                                                                                        \
    FLAG(m_bOpMul, 0)                                                                                        \
    FLAG(m_bOpDiv, 0)                                                                                        \
    FLAG(m_bUnitPa, 1)                                                                                       \
    FLAG(m_bUnitMbar, 0)                                                                                     \
    FLAG(m_bUnitTorr, 0)                                                                                     \
    FLAG(m_bUnitAtm, 0)                                                                                      \
    VALUE(double, m_dAccum, 0.0)                                                                             \
    VALUE(double, m_dMemory, 0.0)                                                                            \
    VALUE(std::int32_t, m_nMantDigits, 0)                                                                    \
    VALUE(std::int32_t, m_nExpDigits, 0)                                                                     \
    FLAG(m_bOperandShown, 0)

struct CalcState {
#define KESVO_STATE_FLAG(name, start) std::int32_t name = start;
#define KESVO_STATE_VALUE(type, name, start) type name{start};
    KESVO_CALC_STATE(KESVO_STATE_FLAG, KESVO_STATE_VALUE)
#undef KESVO_STATE_FLAG
#undef KESVO_STATE_VALUE
};

// Every flag of the state, in order.
inline constexpr std::int32_t CalcState::*kStateFlags[] = {
#define KESVO_STATE_FLAG(name, start) &CalcState::name,
#define KESVO_STATE_VALUE(type, name, start)
    KESVO_CALC_STATE(KESVO_STATE_FLAG, KESVO_STATE_VALUE)
#undef KESVO_STATE_FLAG
#undef KESVO_STATE_VALUE
};

// The operator flags, in the order they are searched for the pending operator, and the
// unit flags, indexed like units::Unit.
inline constexpr std::int32_t CalcState::*kOperatorFlags[] = {&CalcState::m_bOpAdd, &CalcState::m_bOpSub,
                                                              &CalcState::m_bOpMul, &CalcState::m_bOpDiv};
inline constexpr std::int32_t CalcState::*kUnitFlags[] = {&CalcState::m_bUnitPa, &CalcState::m_bUnitMbar,
                                                          &CalcState::m_bUnitTorr, &CalcState::m_bUnitAtm};

// Field by field equal, doubles by their bits (so -0 differs from 0, and a NaN equals itself).
bool SameState(const CalcState& a, const CalcState& b);

// Every field as "name=value", blank-separated; doubles printed with "%.17g", which
// tells every two doubles apart.
std::string DescribeState(const CalcState& state);

} // namespace kesvo
