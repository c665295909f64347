// The fixed, seeded sample of swing-speed inputs that the differential checks
// share: full-range 32-bit values, small ones around the usual inputs, and
// values near the bounds, so that both ordinary tables and extreme products are
// reached. Only the raw output of std::mt19937_64 is used (no distribution), so
// every standard library and CPU draws the same sample.
#pragma once

#include "SwingSpeed.h"

#include <cstdint>
#include <limits>
#include <random>

namespace sovrell::testing {

inline constexpr std::uint64_t kSwingSpeedSampleSeed = 20261215;
inline constexpr int kSwingSpeedSampleCount = 300000;

inline std::int32_t DrawSwingSpeedValue(std::mt19937_64& random) {
    switch (random() % 4) {
    case 0:
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(random()));
    case 1:
        return static_cast<std::int32_t>(random() % 401) - 200;
    case 2:
        return static_cast<std::int32_t>(random() % 151);
    default: {
        const auto offset = static_cast<std::int32_t>(random() % 3);
        return random() % 2 ? std::numeric_limits<std::int32_t>::max() - offset
                            : std::numeric_limits<std::int32_t>::min() + offset;
    }
    }
}

// The members are drawn in their order of declaration (a braced list is
// evaluated from left to right).
inline SwingSpeedInputs DrawSwingSpeedInputs(std::mt19937_64& random) {
    return SwingSpeedInputs{.baseSpeed = DrawSwingSpeedValue(random),
                            .weaponAdd = DrawSwingSpeedValue(random),
                            .equipAdd = DrawSwingSpeedValue(random),
                            .accessoryAdd = DrawSwingSpeedValue(random),
                            .divineFury = random() % 2 == 0,
                            .stamina = DrawSwingSpeedValue(random),
                            .potion = DrawSwingSpeedValue(random),
                            .usePot = random() % 2 == 0};
}

} // namespace sovrell::testing
