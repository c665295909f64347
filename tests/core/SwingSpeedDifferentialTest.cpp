// Checks the software extended arithmetic against the x87 80-bit format where
// the compiler's long double is that format, over inputs that reach the whole
// 32-bit range. The reference follows every rounded step literally, the
// division of each row included.
#include "ReferenceSwingSpeed.h"
#include "SwingSpeed.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace sovrell {
namespace {

using testing::ComputeWithLongDouble;
using testing::kLongDoubleIsX87;
using testing::ReferencePass;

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
