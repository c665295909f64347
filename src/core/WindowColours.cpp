/*
 * Fixes the minimum contrast for each kind of text, so that callers pass only the colours.
 */
#include "WindowColours.h"

namespace sovrell {

Rgb RequirementTextColour(Rgb windowText, Rgb boxBackground) {
    return ReadableTextColour(windowText, boxBackground, kRequirementContrast);
}

Rgb BaseSpeedColour(Rgb windowBackground) {
    return ReadableAccentColour(kBaseSpeedBlue, windowBackground, kBaseSpeedContrast);
}

} // namespace sovrell
