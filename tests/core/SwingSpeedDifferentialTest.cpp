// Checks the software extended arithmetic against the x87 80-bit format where
// the compiler's long double is that format, over inputs that reach the whole
// 32-bit range. The reference follows every rounded step literally, the
// division of each row included.
#include "SwingSpeed.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace sovrell {
namespace {

constexpr bool kLongDoubleIsX87 = std::numeric_limits<long double>::digits == 64 &&
                                  std::numeric_limits<long double>::max_exponent == 16384;

struct ReferencePass {
    std::int64_t adjusted = 0;
    Requirements requirements{};
    std::int64_t effective = 0;
};

ReferencePass ComputeWithLongDouble(const SwingSpeedInputs& in) {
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
    return out;
}

// Full-range values, small ones around the usual inputs, and values near the
// bounds, so that both ordinary tables and extreme products are reached.
std::int32_t DrawValue(std::mt19937_64& random) {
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

TEST(SwingSpeedDifferential, MatchesNativeX87OverTheWholeInputRange) {
    if constexpr (!kLongDoubleIsX87) {
        GTEST_SKIP() << "long double is not the x87 80-bit format on this target";
    }
    std::mt19937_64 random(20261215);
    int compared = 0;
    int withRequirements = 0;
    for (int i = 0; i < 300000; ++i) {
        const SwingSpeedInputs in{.baseSpeed = DrawValue(random),
                                  .weaponAdd = DrawValue(random),
                                  .equipAdd = DrawValue(random),
                                  .accessoryAdd = DrawValue(random),
                                  .divineFury = random() % 2 == 0,
                                  .stamina = DrawValue(random),
                                  .potion = DrawValue(random),
                                  .usePot = random() % 2 == 0};
        const ReferencePass expected = ComputeWithLongDouble(in);
        const std::int64_t sum = std::int64_t{in.weaponAdd} + in.equipAdd + in.accessoryAdd;
        ASSERT_EQ(AdjustedSpeed(in.baseSpeed, sum, in.divineFury), expected.adjusted)
            << "case " << i;
        ASSERT_EQ(EffectiveStamina(in.stamina, in.potion, in.usePot), expected.effective)
            << "case " << i;
        const SwingSpeedTable table = ComputeSwingSpeedTable(in);
        if (expected.adjusted == 0) {
            ASSERT_FALSE(table.requirements.has_value()) << "case " << i;
            continue;
        }
        ASSERT_TRUE(table.requirements.has_value()) << "case " << i;
        ASSERT_EQ(*table.requirements, expected.requirements) << "case " << i;
        ASSERT_EQ(table.attainedRow, AttainedRow(expected.effective, expected.requirements));
        ++compared;
        withRequirements += expected.requirements[0] > 0 ? 1 : 0;
    }
    // The sample must reach real tables, not only the all-zero ones.
    EXPECT_GT(compared, 100000);
    EXPECT_GT(withRequirements, 5000);
}

} // namespace
} // namespace sovrell
