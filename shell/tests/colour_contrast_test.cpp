// The contrast measures on plain colours: known ratios, and the display's blue on every
// grey field and on the fields of dark and high-contrast themes.
#include "colour_contrast.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kesvo::Rgb;

Rgb Grey(int v) {
    return {v, v, v};
}

std::string Text(Rgb c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

TEST(ColourContrast, KnownRatios) {
    const struct {
        Rgb a, b;
        double ratio;
    } kCases[] = {
        {Grey(0), Grey(255), 21.0},
        {Grey(255), Grey(0), 21.0},
        {kesvo::kPureBlue, kesvo::kPureBlue, 1.0},
        {kesvo::kPureBlue, Grey(255), 8.592},
        {Grey(0x77), Grey(255), 4.478},
        {{255, 0, 0}, Grey(0), 5.252},
    };
    for (const auto& c : kCases)
        EXPECT_NEAR(kesvo::ContrastRatio(c.a, c.b), c.ratio, 0.001) << Text(c.a) << " on " << Text(c.b);
}

// A shade of blue: white or black mixed into pure blue, never another hue.
bool IsShadeOfBlue(Rgb c) {
    return (c.red == c.green && c.blue == 255) || (c.red == 0 && c.green == 0);
}

// The shade one step closer to pure blue.
Rgb OneStepCloser(Rgb c) {
    return c.blue == 255 ? Rgb{c.red - 1, c.green - 1, 255} : Rgb{0, 0, c.blue + 1};
}

void ExpectNearestLegibleBlue(Rgb field) {
    const Rgb c = kesvo::LegibleBlue(field);
    const std::string what = "field " + Text(field) + ": " + Text(c);
    EXPECT_GE(kesvo::ContrastRatio(c, field), kesvo::kMinTextContrast) << what;
    EXPECT_TRUE(IsShadeOfBlue(c)) << what;
    if (c != kesvo::kPureBlue) {
        EXPECT_LT(kesvo::ContrastRatio(OneStepCloser(c), field), kesvo::kMinTextContrast) << what;
    }
}

TEST(ColourContrast, PureBlueOnLightFields) {
    for (int v : {255, 240, 239, 200, 190}) EXPECT_EQ(kesvo::LegibleBlue(Grey(v)), kesvo::kPureBlue) << v;
}

TEST(ColourContrast, NearestLegibleBlueOnEveryGrey) {
    for (int v = 0; v <= 255; ++v) ExpectNearestLegibleBlue(Grey(v));
}

// Fields that are not grey: the faces and windows of dark and high-contrast themes, and
// one of blue itself, where only a far lighter shade reads.
TEST(ColourContrast, NearestLegibleBlueOnColouredFields) {
    const Rgb kFields[] = {{0, 0, 128},   {0, 0, 255},   {32, 32, 48},
                           {255, 255, 0}, {0, 128, 128}, {45, 45, 48}};
    for (const Rgb& field : kFields) ExpectNearestLegibleBlue(field);
}

} // namespace
