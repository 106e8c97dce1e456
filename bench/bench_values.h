// The inputs that the codec benchmarks share, made once and the same in every run.
#pragma once

#include <string>
#include <vector>

namespace kesvo::bench {

// About a thousand doubles: every decimal magnitude from subnormal to the largest double,
// both signs, values on and just beside the display's rounding ties and its switch
// between the fixed and the scientific form, and typical results of calculator keys.
const std::vector<double>& CodecValues();

// FormatNumber of each of CodecValues(), in the same order.
const std::vector<std::string>& CodecTexts();

} // namespace kesvo::bench
