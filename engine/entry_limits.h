// How many digits a number may have as it is typed (or pasted): the mantissa and the
// exponent each have a limit of their own.
#pragma once

namespace kesvo {

inline constexpr int kMaxMantissaDigits = 10;
inline constexpr int kMaxExponentDigits = 3;

} // namespace kesvo
