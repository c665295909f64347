// Colours in test messages as (red,green,blue).
#pragma once

#include "Contrast.h"

#include <ostream>

namespace sovrell {

inline void PrintTo(const Rgb& colour, std::ostream* out) {
    *out << '(' << int{colour.red} << ',' << int{colour.green} << ',' << int{colour.blue} << ')';
}

} // namespace sovrell
