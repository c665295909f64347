// Contrast between two colours as WCAG 2 measures it, and the choice of a
// colour that stays readable on a given background.
#pragma once

#include <cstdint>

namespace sovrell {

// A colour in 8-bit sRGB channels.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// The relative luminance: 0 for black, 1 for white.
double RelativeLuminance(Rgb colour);

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter of the two luminances: from 1
// (the same colour) to 21 (black and white).
double ContrastRatio(Rgb first, Rgb second);

// The preferred text colour where it reaches the minimum contrast against the
// background; otherwise black or white, whichever contrasts more (black when
// both contrast alike).
Rgb ReadableTextColour(Rgb preferred, Rgb background, double minimum);

// The colour itself where it reaches the minimum contrast against the
// background; otherwise the least lightened tint of it (mixed with white in
// steps of 1/255, which keeps its hue) that does. On a background that even
// white does not reach, the least darkened shade of it (mixed with black in
// the same steps) that does instead. A minimum that neither white nor black
// reaches gives whichever of the two contrasts more; no background keeps both
// below 4.5.
Rgb ReadableAccentColour(Rgb colour, Rgb background, double minimum);

} // namespace sovrell
