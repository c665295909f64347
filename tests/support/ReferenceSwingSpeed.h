// The swing-speed table computed with the compiler's long double, every
// rounded step written out as the rule gives it, the division of each row
// included. Where long double is the x87 80-bit format this is an independent
// reference for the software arithmetic of the core.
#pragma once

#include "SwingSpeed.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace sovrell::testing {

constexpr bool kLongDoubleIsX87 = std::numeric_limits<long double>::digits == 64 &&
                                  std::numeric_limits<long double>::max_exponent == 16384;

struct ReferencePass {
    std::int64_t adjusted = 0;
    Requirements requirements{};
    std::int64_t effective = 0;
    std::optional<int> attainedRow;
};

inline ReferencePass ComputeWithLongDouble(const SwingSpeedInputs& in) {
    ReferencePass out;
    const std::int64_t sum = std::int64_t{in.weaponAdd} + in.equipAdd + in.accessoryAdd;
    volatile long double factor = static_cast<long double>(sum) / 100;
    factor = factor + 1;
    if (in.divineFury) {
        factor = factor + 0.1L;
    }
    const volatile long double product = static_cast<long double>(in.baseSpeed) * factor;
    out.adjusted = static_cast<std::int64_t>(product);
    if (out.adjusted != 0) {
        for (int row = 0; row < kSpeedRowCount; ++row) {
            const long double delay = 1.25L + 0.25L * row;
            volatile long double q = delay + 0.75L;
            q = static_cast<long double>(out.adjusted) * q;
            volatile long double r = 20000.0L / q;
            r = r - 100;
            r = r + 1;
            const auto t = static_cast<std::int64_t>(r);
            out.requirements[static_cast<std::size_t>(row)] =
                t > 0 ? static_cast<std::int32_t>(t) : 0;
        }
    }
    out.effective = in.stamina;
    if (in.usePot) {
        volatile long double potion = static_cast<long double>(in.potion) / 100;
        potion = potion + 1;
        const volatile long double raised = potion * static_cast<long double>(in.stamina);
        out.effective = static_cast<std::int64_t>(raised);
    }
    // The first row, from the fastest on, whose requirement the stamina meets.
    if (out.adjusted != 0) {
        const auto met =
            std::find_if(out.requirements.begin(), out.requirements.end(),
                         [&out](std::int32_t required) { return out.effective >= required; });
        if (met != out.requirements.end()) {
            out.attainedRow = static_cast<int>(met - out.requirements.begin());
        }
    }
    return out;
}

} // namespace sovrell::testing
