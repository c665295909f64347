#include "Contrast.h"

#include "PrintRgb.h"

#include <gtest/gtest.h>

namespace sovrell {
namespace {

constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 128, 0};

TEST(Contrast, LuminanceWeighsTheLinearChannels) {
    const struct {
        Rgb colour;
        double luminance;
    } cases[] = {
        {kBlack, 0.0},
        {kWhite, 1.0},
        {{255, 0, 0}, 0.2126},
        {{0, 255, 0}, 0.7152},
        {kBlue, 0.0722},
        // At or below 10/255 a channel is linear; above, a power of 2.4.
        {{10, 10, 10}, 10 / 255.0 / 12.92},
        {{128, 128, 128}, 0.2158605},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.colour));
        EXPECT_NEAR(RelativeLuminance(c.colour), c.luminance, 1e-6);
    }
}

TEST(Contrast, RatiosRunFromOneToTwentyOneEitherWayRound) {
    const struct {
        Rgb first, second;
        double ratio;
    } cases[] = {
        {kBlack, kWhite, 21.0},  {kWhite, kWhite, 1.0},          {kBlue, kWhite, 8.592},
        {kGreen, kBlack, 4.088}, {{0, 128, 128}, kBlack, 4.399}, {{166, 202, 240}, kWhite, 1.703},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.first) + " " + ::testing::PrintToString(c.second));
        EXPECT_NEAR(ContrastRatio(c.first, c.second), c.ratio, 0.001);
        EXPECT_DOUBLE_EQ(ContrastRatio(c.second, c.first), ContrastRatio(c.first, c.second));
    }
}

TEST(Contrast, TextKeepsItsColourWhereItReachesTheMinimumElseBlackOrWhite) {
    const struct {
        Rgb preferred, background;
        double minimum;
        Rgb expected;
    } cases[] = {
        {kBlack, kGreen, 3.0, kBlack},          // 4.09:1
        {kBlack, kGreen, 4.5, kWhite},          // white reaches 5.14:1 on it
        {kWhite, {166, 202, 240}, 3.0, kBlack}, // 1.70:1; black 12.33:1
        {{255, 255, 0}, kGreen, 3.0, {255, 255, 0}},
        {{221, 221, 221}, {71, 71, 71}, 3.0, {221, 221, 221}},
        {{100, 100, 100}, {71, 71, 71}, 3.0, kWhite},
        {{150, 150, 150}, {200, 200, 200}, 3.0, kBlack},
        // Neither reaches 21:1 on grey: the better of the two.
        {kGreen, {128, 128, 128}, 21.0, kBlack},
        {kGreen, {100, 100, 100}, 21.0, kWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.preferred) + " on " +
                     ::testing::PrintToString(c.background));
        EXPECT_EQ(ReadableTextColour(c.preferred, c.background, c.minimum), c.expected);
    }
}

// Blue that fails is lightened (on dark backgrounds) or darkened (on light
// grey that white cannot reach) by the fewest 255ths that reach 4.5:1.
TEST(Contrast, AnAccentIsLightenedOrDarkenedAsLittleAsReadingNeeds) {
    const struct {
        Rgb background;
        Rgb expected;
        Rgb oneStepLess; // the mix one 255th nearer the colour, which fails
    } cases[] = {
        {kWhite, kBlue, kBlue},
        {{239, 239, 239}, kBlue, kBlue},
        {kBlack, {94, 94, 255}, {93, 93, 255}},
        {{71, 71, 71}, {173, 173, 255}, {172, 172, 255}},
        {{53, 53, 53}, {146, 146, 255}, {145, 145, 255}},
        // White reaches only 2.96:1 and 3.95:1 here, black 7.10:1 and 5.32:1.
        {{150, 150, 150}, {0, 0, 169}, {0, 0, 170}},
        {{128, 128, 128}, {0, 0, 99}, {0, 0, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.background));
        const Rgb readable = ReadableAccentColour(kBlue, c.background, 4.5);
        EXPECT_EQ(readable, c.expected);
        EXPECT_GE(ContrastRatio(readable, c.background), 4.5);
        if (c.oneStepLess != c.expected) {
            EXPECT_LT(ContrastRatio(c.oneStepLess, c.background), 4.5);
        }
    }
    // Other hues keep their hue: orange mixed with white.
    EXPECT_EQ(ReadableAccentColour({255, 128, 0}, kBlack, 12.0), (Rgb{255, 181, 106}));
    // A minimum that nothing reaches: the better of black and white.
    EXPECT_EQ(ReadableAccentColour(kBlue, {118, 118, 118}, 21.0), kBlack);
}

} // namespace
} // namespace sovrell
