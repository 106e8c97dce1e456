// The display text codec: doubles to the texts a display shows and back. The members
// FormatNumber, TrimNumberText and ParseNumber of CCalcEngine are thin wrappers that
// add the calculator's error flag.
#pragma once

#include <string>
#include <string_view>

namespace kesvo::codec {

// "%.9f" and "%.9e" as the display prints them: the value is first rounded to 17
// significant digits, then the last printed digit is rounded half away from zero; the
// exponent always has a sign and three digits. An infinity prints as a text with "#".
std::string PrintFixed(double value);
std::string PrintScientific(double value);

// Cuts the part before the exponent to eleven characters and drops trailing zeros and a
// bare point. A text with "#" becomes "ERROR" and sets error (never clears it).
std::string Trim(std::string text, bool& error);

// Zero and NaN give "0"; otherwise fixed or scientific by magnitude, then trimmed.
std::string Format(double value, bool& error);

// Reads any text; never fails.
double Parse(std::string_view text);

} // namespace kesvo::codec
