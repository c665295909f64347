// The base speed of a weapon found the plain way: every line of the weapon
// file split again, the last weapon line with exactly that name counting. An
// independent reference for the weapon table's lookup.
#pragma once

#include "IntegerText.h"
#include "LineList.h"
#include "WeaponFile.h"

#include <cstdint>
#include <string_view>

namespace sovrell::testing {

inline std::int32_t RescanBaseSpeed(const LineList& lines, std::string_view name) {
    std::int32_t speed = 0;
    for (const auto& line : lines) {
        const auto fields = SplitFields(line);
        if (fields.size() == 2 && fields[0] == name) {
            speed = IntegerTextValue(fields[1]);
        }
    }
    return speed;
}

} // namespace sovrell::testing
