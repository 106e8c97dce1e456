// The shared contrast measures on Qt's colours.
#pragma once

#include "colour_contrast.h"

#include <QColor>

namespace kesvo {

// Alpha is dropped here, so a translucent colour is measured as if it were opaque, and a colour
// that comes back through ToQColor is opaque.
inline Rgb ToRgb(const QColor& colour) {
    const QColor c = colour.toRgb();
    return {c.red(), c.green(), c.blue()};
}

inline QColor ToQColor(Rgb c) {
    return QColor(c.red, c.green, c.blue);
}

// The Rgb argument selects the other overload; passing colour itself would call this function
// again without end.
inline double RelativeLuminance(const QColor& colour) {
    return RelativeLuminance(ToRgb(colour));
}

inline double ContrastRatio(const QColor& a, const QColor& b) {
    return ContrastRatio(ToRgb(a), ToRgb(b));
}

inline QColor NearestWithContrast(const QColor& wanted, const QColor& field, double minContrast) {
    return ToQColor(NearestWithContrast(ToRgb(wanted), ToRgb(field), minContrast));
}

inline QColor LegibleBlue(const QColor& field) {
    return ToQColor(LegibleBlue(ToRgb(field)));
}

} // namespace kesvo
