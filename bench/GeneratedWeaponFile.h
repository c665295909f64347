// A weapon file of any length for the measurements: "Weapon number N" with
// base speeds from 10 to 99.
#pragma once

#include "LineList.h"

#include <cstdint>
#include <string>

inline sovrell::LineList GeneratedWeaponFile(std::int64_t count) {
    sovrell::LineList lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        lines.push_back("\"Weapon number " + std::to_string(i) + "\"," +
                        std::to_string(i % 90 + 10));
    }
    return lines;
}
