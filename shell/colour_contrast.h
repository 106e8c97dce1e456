// Colours that stay legible on the theme's field, by the WCAG contrast measures, on plain
// sRGB triples so that every window layer shares them.
#pragma once

namespace kesvo {

// An sRGB colour, 0..255 a channel.
struct Rgb {
    int red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kPureBlue{0, 0, 255};

// The least contrast between text and its field that reads as normal text.
inline constexpr double kMinTextContrast = 4.5;
// The least contrast by which a control's state tells from its other state.
inline constexpr double kMinStateContrast = 3.0;

// The relative luminance of an sRGB colour: 0 for black, 1 for white.
double RelativeLuminance(Rgb colour);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(Rgb a, Rgb b);

// The colour itself where it has the contrast against the field; else the shade of it
// nearest to it (lighter or darker) that has, and in the end white or black, one of which
// has at least 4.58:1 against any field.
Rgb NearestWithContrast(Rgb wanted, Rgb field, double minContrast);

// Pure blue where it is legible on the field; else the nearest legible shade of blue.
Rgb LegibleBlue(Rgb field);

} // namespace kesvo
