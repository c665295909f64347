#include "WindowColours.h"

#include "PrintRgb.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace sovrell {
namespace {

constexpr Rgb kBlue{0, 0, 255};

// The figures for the light palette as designed and for a dark and two
// high-contrast ones: the text of each column's boxes, and the base speed.
TEST(WindowColours, EveryPaletteKeepsTheNumbersReadable) {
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.palette);
        for (std::size_t column = 0; column < kColumnBackgrounds.size(); ++column) {
            SCOPED_TRACE("column " + std::to_string(column));
            const Rgb text = RequirementTextColour(c.windowText, kColumnBackgrounds[column]);
            EXPECT_EQ(text, c.columnText[column]);
            EXPECT_GE(ContrastRatio(text, kColumnBackgrounds[column]), kRequirementContrast);
        }
        const Rgb baseSpeed = BaseSpeedColour(c.window);
        EXPECT_EQ(baseSpeed, c.baseSpeed);
        EXPECT_GE(ContrastRatio(baseSpeed, c.window), kBaseSpeedContrast);
    }
}

} // namespace
} // namespace sovrell
