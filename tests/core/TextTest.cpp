/*
 * Checks two text helpers: a comparison that folds the case of ASCII letters alone, and the full
 * stop that some messages get at their end.
 */
#include "ErrorMessage.h"
#include "TextCase.h"

#include <gtest/gtest.h>

namespace sovrell {
namespace {

TEST(Text, OnlyAsciiLettersIgnoreTheirCase) {
    EXPECT_TRUE(EqualIgnoringCase("Long Bow", "LONG bow"));
    EXPECT_TRUE(EqualIgnoringCase("", ""));
    EXPECT_FALSE(EqualIgnoringCase("Bow", "Bow "));
    EXPECT_FALSE(EqualIgnoringCase("\xE9", "\xC9"));
    // These bytes, 0x5B and 0x7B, differ by 0x20 just as a letter's two cases do, yet are no
    // letters.
    EXPECT_FALSE(EqualIgnoringCase("[", "{"));
}

TEST(Text, TheErrorBoxEndsItsMessageWithAPeriod) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},           {"Cannot open file", "Cannot open file."},
        {"Done.", "Done."}, {"Why?", "Why?."},
        {"Stop!", "Stop!"}, {"(code 5)", "(code 5)"},
        {"100%", "100%"},   {"\xE5\xA4\xB1\xE6\x95\x97", "\xE5\xA4\xB1\xE6\x95\x97."},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(WithClosingPeriod(std::string(message)), shown) << message;
    }
}

} // namespace
} // namespace sovrell
