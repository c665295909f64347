// Checks the software extended arithmetic against the x87 80-bit format where
// the compiler's long double is that format, over inputs that reach the whole
// 32-bit range. The reference follows every rounded step literally, the
// division of each row included. The inputs are the sample that
// sovrell_swing_table writes out on every platform, so this test vouches for
// the table that the other platforms must reproduce byte for byte.
#include "ReferenceSwingSpeed.h"
#include "SwingSpeed.h"
#include "SwingSpeedSamples.h"

#include <gtest/gtest.h>

#include <random>

namespace sovrell {
namespace {

using testing::ComputeWithLongDouble;
using testing::DrawSwingSpeedInputs;
using testing::kLongDoubleIsX87;
using testing::kSwingSpeedSampleCount;
using testing::kSwingSpeedSampleSeed;
using testing::ReferencePass;

TEST(SwingSpeedDifferential, MatchesNativeX87OverTheWholeInputRange) {
    if constexpr (!kLongDoubleIsX87) {
        GTEST_SKIP() << "long double is not the x87 80-bit format on this target";
    }
    std::mt19937_64 random(kSwingSpeedSampleSeed);
    int compared = 0;
    int withRequirements = 0;
    for (int i = 0; i < kSwingSpeedSampleCount; ++i) {
        const SwingSpeedInputs in = DrawSwingSpeedInputs(random);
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
        ASSERT_EQ(table.attainedRow, expected.attainedRow) << "case " << i;
        ++compared;
        withRequirements += expected.requirements[0] > 0 ? 1 : 0;
    }
    // The sample must reach real tables, not only the all-zero ones.
    EXPECT_GT(compared, 100000);
    EXPECT_GT(withRequirements, 5000);
}

} // namespace
} // namespace sovrell
