/*
 * Checks the swing speed arithmetic against fixed expected values. A base speed and the sum of its
 * percentage additions give a truncated adjusted speed, which gives sixteen stamina requirements,
 * fastest row first; the stamina, raised by a potion when one is used, then picks the attained
 * row. The tests take these steps one at a time and then together through ComputeSwingSpeedTable.
 * They share the constant tables below, so a changed entry there affects several tests.
 */
#include "SwingSpeed.h"

#include <gtest/gtest.h>

namespace sovrell {
namespace {

// One input row with the adjusted speed and requirements it must give. Divine fury counts as 10
// more percentage points, not as a second factor: 25 with additions of 25 gives 25 * 1.35 = 33.75,
// so 33, where 31 * 1.1 would give 34.
struct TableCase {
    std::int32_t base;
    std::int32_t weapon, equip, accessory;
    bool divineFury;
    std::int64_t adjusted;
    Requirements requirements;
};

// The first entry fits 10000 / 30 truncated to 333, less 99, which is 234. Entries never rise from
// one row to the next, and those that would be negative are held at 0.
constexpr Requirements kSpeed30 = {234, 197, 167, 143, 123, 106, 91, 78,
                                   67,  57,  49,  41,  34,  27,  22, 16};
constexpr Requirements kSpeed33 = {204, 170, 143, 121, 103, 87, 74, 62,
                                   52,  43,  35,  28,  22,  16, 11, 6};
constexpr Requirements kSpeed62 = {62, 44, 30, 18, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr Requirements kAllZero = {};

TEST(SwingSpeed, RequirementsFollowTheExtendedFormat) {
    // The speeds 100 and 101 mark the edge where the first row's requirement falls from 1 to 0. A
    // negative speed such as -15 still yields a table, all zeros, unlike a speed of exactly 0.
    const TableCase cases[] = {
        {30, 0, 0, 0, false, 30, kSpeed30},
        {30, 0, 0, 0, true, 33, kSpeed33},
        {25, 10, 10, 5, true, 33, kSpeed33},
        {60, 0, 0, 0, false, 60, {67, 49, 34, 22, 12, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // 1.05 and 2.1 come out just below their decimal values: 62, not 63.
        {60, 5, 0, 0, false, 62, kSpeed62},
        {30, 50, 40, 10, true, 62, kSpeed62},
        {50, 0, 0, 0, false, 50, {101, 78, 61, 46, 34, 24, 15, 7, 1, 0, 0, 0, 0, 0, 0, 0}},
        {100, 0, 0, 0, false, 100, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {101, 0, 0, 0, false, 101, kAllZero},
        {1,
         0,
         0,
         0,
         false,
         1,
         {9901, 8789, 7901, 7173, 6567, 6054, 5615, 5234, 4901, 4606, 4345, 4111, 3901, 3710, 3537,
          3379}},
        {30,
         -100,
         0,
         0,
         true,
         3,
         {3234, 2863, 2567, 2325, 2123, 1952, 1805, 1678, 1567, 1469, 1382, 1304, 1234, 1170, 1113,
          1060}},
        {30, -100, -50, 0, false, -15, kAllZero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "base " << c.base << " additions " << c.weapon << ',' << c.equip << ','
                     << c.accessory << " fury " << c.divineFury);
        // Widening the first addition makes the whole sum 64-bit.
        EXPECT_EQ(
            AdjustedSpeed(c.base, std::int64_t{c.weapon} + c.equip + c.accessory, c.divineFury),
            c.adjusted);
        const auto table = ComputeSwingSpeedTable({.baseSpeed = c.base,
                                                   .weaponAdd = c.weapon,
                                                   .equipAdd = c.equip,
                                                   .accessoryAdd = c.accessory,
                                                   .divineFury = c.divineFury});
        // Stops the test here, since the next line dereferences the optional.
        ASSERT_TRUE(table.requirements.has_value());
        EXPECT_EQ(*table.requirements, c.requirements);
    }
}

// Products that come out just below a whole number in the extended format, so
// that truncation drops to the number below; exact or double arithmetic gives
// the whole number. These pin the rounding where the differential test against
// an 80-bit long double cannot run.
TEST(SwingSpeed, AdjustedSpeedsJustBelowAWholeNumberAreTruncatedDown) {
    struct Case {
        std::int32_t base;
        std::int64_t sum;
        bool divineFury;
        std::int64_t adjusted;
    };
    const Case cases[] = {
        {100, -47, false, 52},
        {100, -93, true, 16},
        {180, -35, false, 116},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdjustedSpeed(c.base, c.sum, c.divineFury), c.adjusted)
            << c.base << ' ' << c.sum << ' ' << c.divineFury;
    }
}

TEST(SwingSpeed, EffectiveStaminaIsRaisedByThePotionOnlyWhenUsed) {
    struct Case {
        std::int32_t stamina, potion;
        bool usePot;
        std::int64_t effective;
    };
    // 97 with a potion of 25 is 121.25, truncated to 121. 100 with 5 lands just below 105 and
    // gives 104, yet 100 with 10 gives the full 110.
    const Case cases[] = {
        {97, 25, true, 121},
        {100, 5, true, 104},
        {90, 30, true, 116},
        {100, 10, true, 110},
        // The potion factor 0.2 comes out just below it: 0.99..., truncated to 0.
        {5, -80, true, 0},
        {97, -25, true, 72},
        {97, 25, false, 97},
        {-10, 50, true, -15},
        {0, 500, true, 0},
        // Beyond 32 bits the raised stamina is kept whole instead of wrapping.
        {2147483647, 100, true, 4294967294LL},
        {-2147483647 - 1, 2147483647, false, -2147483647LL - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EffectiveStamina(c.stamina, c.potion, c.usePot), c.effective)
            << c.stamina << ' ' << c.potion << ' ' << c.usePot;
    }
}

TEST(SwingSpeed, TheAttainedRowIsTheFastestOneTheStaminaMeets) {
    // Meeting a requirement exactly is enough: 234 attains row 0, while 233 falls to row 1, which
    // needs 197. Below the last entry, 16, there is no row.
    const std::pair<std::int64_t, std::optional<int>> cases[] = {
        {15, std::nullopt}, {-1, std::nullopt}, {16, 15}, {50, 10},  {100, 6},
        {121, 5},           {233, 1},           {234, 0}, {1000, 0}, {4294967296LL, 0},
    };
    for (const auto& [stamina, row] : cases) {
        EXPECT_EQ(AttainedRow(stamina, kSpeed30), row) << stamina;
    }
    // Rows 6 to 15 all need 0, and the first of them is the one attained.
    EXPECT_EQ(AttainedRow(0, {67, 49, 34, 22, 12, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 6);
    EXPECT_EQ(AttainedRow(0, kAllZero), 0);
    EXPECT_EQ(SpeedRowText(0), "1.25");
    EXPECT_EQ(SpeedRowText(5), "2.50");
    EXPECT_EQ(SpeedRowText(15), "5.00");
}

TEST(SwingSpeed, APassCombinesTheTableWithThePotionRaisedStamina) {
    // The unraised 97 would only reach row 6, which needs 91; raised to 121 it meets the 106 of
    // row 5.
    const auto table =
        ComputeSwingSpeedTable({.baseSpeed = 30, .stamina = 97, .potion = 25, .usePot = true});
    EXPECT_EQ(table.requirements, kSpeed30);
    EXPECT_EQ(table.attainedRow, 5);

    // Too little stamina empties only the row; the requirements are still given.
    const auto unmet = ComputeSwingSpeedTable({.baseSpeed = 30, .stamina = 15});
    EXPECT_EQ(unmet.requirements, kSpeed30);
    EXPECT_EQ(unmet.attainedRow, std::nullopt);
}

TEST(SwingSpeed, AZeroAdjustedSpeedReachesNoDelay) {
    // The last two cases reach zero by truncation toward zero, from 0.5 and -0.5. The stamina of
    // 500 is ample, so a missing row can only come from the speed.
    const SwingSpeedInputs cases[] = {
        {.baseSpeed = 0, .stamina = 500},
        {.baseSpeed = 30, .weaponAdd = -100, .stamina = 500},
        {.baseSpeed = 5, .weaponAdd = -90, .stamina = 500},
        {.baseSpeed = -5, .weaponAdd = -90, .stamina = 500},
    };
    for (const auto& inputs : cases) {
        const auto table = ComputeSwingSpeedTable(inputs);
        EXPECT_FALSE(table.requirements.has_value()) << inputs.baseSpeed << ' ' << inputs.weaponAdd;
        EXPECT_FALSE(table.attainedRow.has_value());
    }
}

TEST(SwingSpeed, AdditionsBeyond32BitsAreSummedWhole) {
    // 2147483647 + 5 + 0 would wrap to a negative sum in 32 bits.
    const std::int64_t sum = 2147483652LL;
    EXPECT_EQ(AdjustedSpeed(1, sum, false), 21474837);
    const auto table = ComputeSwingSpeedTable(
        {.baseSpeed = 1, .weaponAdd = 2147483647, .equipAdd = 5, .stamina = 0});
    EXPECT_EQ(table.requirements, kAllZero);
    EXPECT_EQ(table.attainedRow, 0);
}

} // namespace
} // namespace sovrell
