// The window's grid of speed rows: four columns of four rows, filled top to
// bottom, then left to right (row 0, 1.25 s, at the top left; row 15, 5.00 s,
// at the bottom right).
#pragma once

#include "SwingSpeed.h"

namespace sovrell {

inline constexpr int kGridRowsPerColumn = 4;
inline constexpr int kGridColumnCount = kSpeedRowCount / kGridRowsPerColumn;

struct GridPlace {
    int column = 0; // from the left
    int line = 0;   // from the top
};

constexpr GridPlace SpeedRowPlace(int row) {
    return {row / kGridRowsPerColumn, row % kGridRowsPerColumn};
}

} // namespace sovrell
