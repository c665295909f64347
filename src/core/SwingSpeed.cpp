#include "SwingSpeed.h"

// Boost's cpp_int.hpp includes <iostream>, which with libstdc++ before GCC 13
// gives each file that includes it a static initialiser for the standard
// streams, and so links their whole machinery (75 kB of the Windows program)
// into a program that never uses them. Its guard keeps <iostream> out;
// <istream> and <ostream>, which Boost uses, still come in.
#if defined(__GLIBCXX__) && defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#define _GLIBCXX_IOSTREAM 1
#endif
#include <boost/multiprecision/cpp_bin_float.hpp>

namespace sovrell {

namespace {

using Extended = boost::multiprecision::cpp_bin_float_double_extended;

constexpr std::array<std::string_view, kSpeedRowCount> kRowTexts = {
    "1.25", "1.50", "1.75", "2.00", "2.25", "2.50", "2.75", "3.00",
    "3.25", "3.50", "3.75", "4.00", "4.25", "4.50", "4.75", "5.00"};

// The extended value nearest to one tenth (slightly above it).
const Extended& Tenth() {
    static const Extended tenth = Extended(1) / 10;
    return tenth;
}

// percent / 100 + 1, two rounded operations.
Extended PercentFactor(std::int64_t percent) {
    Extended factor = Extended(percent) / 100;
    factor += 1;
    return factor;
}

} // namespace

std::string_view SpeedRowText(int row) {
    return kRowTexts.at(static_cast<std::size_t>(row));
}

std::int64_t AdjustedSpeed(std::int32_t baseSpeed, std::int64_t additionSum, bool divineFury) {
    Extended factor = PercentFactor(additionSum);
    if (divineFury) {
        factor += Tenth();
    }
    const Extended product = Extended(baseSpeed) * factor;
    return product.convert_to<std::int64_t>();
}

std::int32_t RequiredStamina(std::int64_t adjustedSpeed, int row) {
    if (adjustedSpeed < 0) {
        return 0;
    }
    // |A| < 2^58 and n <= 23, so the product fits in 64 bits.
    const std::int64_t divisor = adjustedSpeed * (8 + row);
    const std::int64_t stamina = 80000 / divisor - 99;
    return stamina > 0 ? static_cast<std::int32_t>(stamina) : 0;
}

std::int64_t EffectiveStamina(std::int32_t stamina, std::int32_t potion, bool usePot) {
    if (!usePot) {
        return stamina;
    }
    const Extended product = PercentFactor(potion) * Extended(stamina);
    return product.convert_to<std::int64_t>();
}

std::optional<int> AttainedRow(std::int64_t effectiveStamina, const Requirements& requirements) {
    std::optional<int> attained;
    for (int row = kSpeedRowCount - 1; row >= 0; --row) {
        if (effectiveStamina >= requirements[static_cast<std::size_t>(row)]) {
            attained = row;
        }
    }
    return attained;
}

SwingSpeedTable ComputeSwingSpeedTable(const SwingSpeedInputs& inputs) {
    const std::int64_t additionSum =
        std::int64_t{inputs.weaponAdd} + inputs.equipAdd + inputs.accessoryAdd;
    const std::int64_t adjusted = AdjustedSpeed(inputs.baseSpeed, additionSum, inputs.divineFury);
    SwingSpeedTable table;
    if (adjusted == 0) {
        return table;
    }
    Requirements requirements{};
    for (int row = 0; row < kSpeedRowCount; ++row) {
        requirements[static_cast<std::size_t>(row)] = RequiredStamina(adjusted, row);
    }
    table.attainedRow =
        AttainedRow(EffectiveStamina(inputs.stamina, inputs.potion, inputs.usePot), requirements);
    table.requirements = requirements;
    return table;
}

} // namespace sovrell
