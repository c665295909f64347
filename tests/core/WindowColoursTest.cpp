#include "WindowColours.h"

#include "PrintRgb.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace sovrell {
namespace {

constexpr Rgb kBlue{0, 0, 255};

// The figures for the light palette as designed, for a dark and two
// high-contrast ones, and for two whose text reaches more than 2:1 but less
// than 3:1 against some columns: the text of each column's boxes, and the base
// speed. The floors are written out here, so that lowering the program's own
// would fail this test.
TEST(WindowColours, EveryPaletteKeepsTheNumbersReadable) {
    constexpr double kRequirementFloor = 3.0;
    constexpr double kBaseSpeedFloor = 4.5;
    const struct {
        const char* palette;
        Rgb windowText, window;
        std::array<Rgb, 4> columnText;
        Rgb baseSpeed;
    } cases[] = {
        {"light", kBlack, {239, 239, 239}, {kBlack, kBlack, kBlack, kBlack}, kBlue},
        {"light grey on dark grey",
         {221, 221, 221},
         {71, 71, 71},
         {kBlack, kBlack, Rgb{221, 221, 221}, Rgb{221, 221, 221}},
         {173, 173, 255}},
        {"white on black", kWhite, kBlack, {kBlack, kBlack, kWhite, kWhite}, {94, 94, 255}},
        {"black on white", kBlack, kWhite, {kBlack, kBlack, kBlack, kBlack}, kBlue},
        {"yellow on black",
         {255, 255, 0},
         kBlack,
         {kBlack, kBlack, Rgb{255, 255, 0}, Rgb{255, 255, 0}},
         {94, 94, 255}},
        // 2.3:1 and 2.7:1 against the two light columns.
        {"grey on light grey",
         {128, 128, 128},
         {240, 240, 240},
         {kBlack, kBlack, kWhite, kWhite},
         kBlue},
        // 2.9:1 against teal, 3.1:1 against green.
        {"silver on dark grey",
         {200, 200, 200},
         {40, 40, 40},
         {kBlack, kBlack, kWhite, Rgb{200, 200, 200}},
         {128, 128, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.palette);
        for (std::size_t column = 0; column < kColumnBackgrounds.size(); ++column) {
            SCOPED_TRACE("column " + std::to_string(column));
            const Rgb text = RequirementTextColour(c.windowText, kColumnBackgrounds[column]);
            EXPECT_EQ(text, c.columnText[column]);
            EXPECT_GE(ContrastRatio(text, kColumnBackgrounds[column]), kRequirementFloor);
        }
        const Rgb baseSpeed = BaseSpeedColour(c.window);
        EXPECT_EQ(baseSpeed, c.baseSpeed);
        EXPECT_GE(ContrastRatio(baseSpeed, c.window), kBaseSpeedFloor);
    }
}

// The grid fills each column top to bottom, then the next to the right.
TEST(WindowColours, EachRowTakesItsColumnsBackground) {
    const struct {
        int row;
        GridPlace place;
        Rgb background;
    } cases[] = {{0, {0, 0}, {166, 202, 240}}, {3, {0, 3}, {166, 202, 240}},
                 {4, {1, 0}, {192, 220, 192}}, {9, {2, 1}, {0, 128, 128}},
                 {12, {3, 0}, {0, 128, 0}},    {15, {3, 3}, {0, 128, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        EXPECT_EQ(SpeedRowPlace(c.row).column, c.place.column);
        EXPECT_EQ(SpeedRowPlace(c.row).line, c.place.line);
        EXPECT_EQ(RowBackground(c.row), c.background);
    }
}

} // namespace
} // namespace sovrell
