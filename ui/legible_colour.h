// Colours that stay legible on the theme's field, by the WCAG contrast measures.
#pragma once

#include <QColor>

namespace kesvo {

// The least contrast between text and its field that reads as normal text.
inline constexpr double kMinTextContrast = 4.5;
// The least contrast by which a control's state tells from its other state.
inline constexpr double kMinStateContrast = 3.0;

// The relative luminance of an sRGB colour: 0 for black, 1 for white.
double RelativeLuminance(const QColor& colour);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);

// The colour itself where it has the contrast against the field; else the shade of it
// nearest to it (lighter or darker) that has, and in the end white or black, one of which
// has at least 4.58:1 against any field.
QColor NearestWithContrast(const QColor& wanted, const QColor& field, double minContrast);

// Pure blue where it is legible on the field; else the nearest legible shade of blue.
QColor LegibleBlue(const QColor& field);

} // namespace kesvo
