// The swing-speed table: for each of sixteen swing delays, the stamina a
// character needs to reach it with a weapon, and the fastest delay that the
// character's stamina reaches.
//
// The speed factor, the adjusted speed and the potion-raised stamina are
// computed in the 80-bit double-extended format (64-bit significand, each
// operation rounded to nearest, ties to even), done in software so that every
// compiler and CPU gives the same numbers: the rounding of that format decides
// results that the user sees (base speed 60 with 5 % gives 62, not 63).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sovrell {

inline constexpr int kSpeedRowCount = 16;

using Requirements = std::array<std::int32_t, kSpeedRowCount>;

// The caption of speed row `row` (0 for 1.25 up to 15 for 5.00): the swing
// delay with two decimals, also shown as the attained speed.
std::string_view SpeedRowText(int row);

// Base speed times the speed factor (sum / 100 + 1, plus 0.1 with Divine
// Fury), truncated toward zero. The sum of the three additions is taken whole,
// never wrapped to 32 bits.
std::int64_t AdjustedSpeed(std::int32_t baseSpeed, std::int64_t additionSum, bool divineFury);

// The stamina needed for a row: max(0, floor(80000 / (A * n)) - 99) with
// n = 8 + row, which is exactly what the extended-format steps
// 20000 / (A * (delay + 0.75)) - 100 + 1, truncated, give. 0 for A < 0.
// A must not be 0.
std::int32_t RequiredStamina(std::int64_t adjustedSpeed, int row);

// The stamina raised by the potion factor (potion / 100 + 1) and truncated
// when the potion is used; the stamina itself otherwise. Never wraps.
std::int64_t EffectiveStamina(std::int32_t stamina, std::int32_t potion, bool usePot);

// The fastest row whose requirement the effective stamina meets; none when it
// is below every requirement.
std::optional<int> AttainedRow(std::int64_t effectiveStamina, const Requirements& requirements);

struct SwingSpeedInputs {
    std::int32_t baseSpeed = 0;
    std::int32_t weaponAdd = 0;
    std::int32_t equipAdd = 0;
    std::int32_t accessoryAdd = 0;
    bool divineFury = false;
    std::int32_t stamina = 0;
    std::int32_t potion = 0;
    bool usePot = false;
};

struct SwingSpeedTable {
    // None when the adjusted speed is 0: no delay can be reached at all.
    std::optional<Requirements> requirements;
    std::optional<int> attainedRow;
};

// One full pass: the sixteen requirements and the attained row.
SwingSpeedTable ComputeSwingSpeedTable(const SwingSpeedInputs& inputs);

} // namespace sovrell
