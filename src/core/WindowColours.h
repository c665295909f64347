// The window's own colours and how each stays readable on the system's
// colours: the backgrounds of the four columns of requirement boxes, with
// their text, and the base speed's blue on the window's background.
#pragma once

#include "Contrast.h"
#include "SpeedGrid.h"

#include <array>

namespace sovrell {

// Columns of the speed grid, left to right: sky blue, pale green, teal, green.
inline constexpr std::array<Rgb, kGridColumnCount> kColumnBackgrounds = {
    Rgb{166, 202, 240}, Rgb{192, 220, 192}, Rgb{0, 128, 128}, Rgb{0, 128, 0}};

// The background of a speed row's requirement box: its column's.
constexpr Rgb RowBackground(int row) {
    return kColumnBackgrounds[static_cast<std::size_t>(SpeedRowPlace(row).column)];
}

inline constexpr Rgb kBaseSpeedBlue{0, 0, 255};

// The least contrast of a requirement box's text with its background, and of
// the base speed with the window's background.
inline constexpr double kRequirementContrast = 3.0;
inline constexpr double kBaseSpeedContrast = 4.5;

// The window's text colour where it reaches 3:1 against the box's
// background; otherwise black or white, whichever contrasts more.
Rgb RequirementTextColour(Rgb windowText, Rgb boxBackground);

// Blue where it reaches 4.5:1 against the window's background; otherwise the
// nearest lighter blue of the same hue that does (on a background too light
// for any of those, the nearest darker one).
Rgb BaseSpeedColour(Rgb windowBackground);

} // namespace sovrell
