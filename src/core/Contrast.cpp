#include "Contrast.h"

#include <algorithm>
#include <cmath>

namespace sovrell {

namespace {

// An sRGB channel in linear light, from 0 to 1.
double LinearChannel(std::uint8_t channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The channel moved the given number of 255ths of the way towards target.
std::uint8_t Mix(std::uint8_t channel, std::uint8_t target, int step) {
    const double mixed = channel + (target - channel) * (step / 255.0);
    return static_cast<std::uint8_t>(std::lround(mixed));
}

Rgb Mix(Rgb colour, Rgb target, int step) {
    return {Mix(colour.red, target.red, step), Mix(colour.green, target.green, step),
            Mix(colour.blue, target.blue, step)};
}

// The first mix of colour towards target, from no step to all 255, that
// reaches the minimum against the background.
Rgb FirstReadableMix(Rgb colour, Rgb target, Rgb background, double minimum) {
    for (int step = 0; step < 255; ++step) {
        const Rgb mixed = Mix(colour, target, step);
        if (ContrastRatio(mixed, background) >= minimum) {
            return mixed;
        }
    }
    return target;
}

} // namespace

double RelativeLuminance(Rgb colour) {
    return 0.2126 * LinearChannel(colour.red) + 0.7152 * LinearChannel(colour.green) +
           0.0722 * LinearChannel(colour.blue);
}

double ContrastRatio(Rgb first, Rgb second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rgb ReadableTextColour(Rgb preferred, Rgb background, double minimum) {
    if (ContrastRatio(preferred, background) >= minimum) {
        return preferred;
    }
    return ContrastRatio(kWhite, background) > ContrastRatio(kBlack, background) ? kWhite : kBlack;
}

Rgb ReadableAccentColour(Rgb colour, Rgb background, double minimum) {
    if (ContrastRatio(colour, background) >= minimum) {
        return colour;
    }
    if (ContrastRatio(kWhite, background) >= minimum) {
        return FirstReadableMix(colour, kWhite, background, minimum);
    }
    if (ContrastRatio(kBlack, background) >= minimum) {
        return FirstReadableMix(colour, kBlack, background, minimum);
    }
    return ReadableTextColour(colour, background, minimum);
}

} // namespace sovrell
