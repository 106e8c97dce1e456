#include "colour_contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kesvo {
namespace {

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int Towards(int channel, int end, int step) {
    return channel + (end - channel) * step / 255;
}

Rgb Shade(Rgb c, int end, int step) {
    return {Towards(c.red, end, step), Towards(c.green, end, step), Towards(c.blue, end, step)};
}

} // namespace

double RelativeLuminance(Rgb c) {
    return 0.2126 * Linear(c.red) + 0.7152 * Linear(c.green) + 0.0722 * Linear(c.blue);
}

double ContrastRatio(Rgb a, Rgb b) {
    const auto [dark, light] = std::minmax({RelativeLuminance(a), RelativeLuminance(b)});
    return (light + 0.05) / (dark + 0.05);
}

Rgb NearestWithContrast(Rgb wanted, Rgb field, double minContrast) {
    // Step by step away from the wanted colour, both ways along its shades; the first that
    // has the contrast is the nearest. The way away from the field's lightness goes first.
    const bool fieldIsDarker = RelativeLuminance(field) < RelativeLuminance(wanted);
    for (int step = 0; step <= 255; ++step) {
        const Rgb lighter = Shade(wanted, 255, step);
        const Rgb darker = Shade(wanted, 0, step);
        for (const Rgb& shade : fieldIsDarker ? std::array{lighter, darker} : std::array{darker, lighter})
            if (ContrastRatio(shade, field) >= minContrast) return shade;
    }
    // Only a contrast above 4.58:1 can miss on every shade; then the better of white and black
    // (they tie on a field of luminance 0.18).
    return RelativeLuminance(field) < 0.18 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
}

Rgb LegibleBlue(Rgb field) {
    return NearestWithContrast(kPureBlue, field, kMinTextContrast);
}

} // namespace kesvo
