#include "legible_colour.h"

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

QColor Shade(const QColor& c, int end, int step) {
    return QColor(Towards(c.red(), end, step), Towards(c.green(), end, step), Towards(c.blue(), end, step));
}

} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor c = colour.toRgb();
    return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    const auto [dark, light] = std::minmax(la, lb); // it returns references: to these two
    return (light + 0.05) / (dark + 0.05);
}

QColor NearestWithContrast(const QColor& wanted, const QColor& field, double minContrast) {
    // Step by step away from the wanted colour, both ways along its shades; the first that
    // has the contrast is the nearest. The way away from the field's lightness goes first.
    const QColor c = wanted.toRgb();
    const bool fieldIsDarker = RelativeLuminance(field) < RelativeLuminance(c);
    for (int step = 0; step <= 255; ++step) {
        const QColor lighter = Shade(c, 255, step);
        const QColor darker = Shade(c, 0, step);
        for (const QColor& shade : fieldIsDarker ? std::array{lighter, darker} : std::array{darker, lighter})
            if (ContrastRatio(shade, field) >= minContrast) return shade;
    }
    // Only a contrast above 4.58:1 can miss on every shade; then the better of white and black
    // (they tie on a field of luminance 0.18).
    return RelativeLuminance(field) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
}

QColor LegibleBlue(const QColor& field) {
    return NearestWithContrast(QColor(0, 0, 255), field, kMinTextContrast);
}

} // namespace kesvo
