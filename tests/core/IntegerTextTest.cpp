/*
 * Checks the conversion between text and 32-bit integers in both directions. One table drives both
 * readers: the strict one yields no value for bad text, the lenient one yields 0. Decimal text is
 * then read back across the 32-bit range.
 */
#include "IntegerText.h"

#include <gtest/gtest.h>

#include <limits>

namespace sovrell {
namespace {

struct IntegerCase {
    std::string_view text;
    std::optional<std::int32_t> value;
};

TEST(IntegerText, ReadsTheTextOrRejectsIt) {
    // Decimal numbers must fit the signed range, but hexadecimal ones may fill all 32 bits and
    // wrap: $FFFFFFFF is -1, and its negation 1. $100000000 needs a 33rd bit and is rejected,
    // while leading zeros never count as overflow. Blanks may only lead; a tab, a trailing blank
    // or a NUL byte spoils the text.
    const IntegerCase cases[] = {
        {"0", 0},
        {"234", 234},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {"   120", 120},
        {" -1", -1},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"0000000000002147483647", 2147483647},
        {"$1E", 30},
        {"x1e", 30},
        {"X1E", 30},
        {"0x1E", 30},
        {"0X1e", 30},
        {"$78", 120},
        {"-$1E", -30},
        {"+0x10", 16},
        {"$FFFFFFFF", -1},
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"-$80000000", std::numeric_limits<std::int32_t>::min()},
        {"-$FFFFFFFF", 1},
        {"$000000001", 1},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"- 5", std::nullopt},
        {"5 ", std::nullopt},
        {"\t5", std::nullopt},
        {"+-5", std::nullopt},
        {"--5", std::nullopt},
        {"1.5", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$100000000", std::nullopt},
        {"$1G", std::nullopt},
        {"0x-1", std::nullopt},
        {"abc", std::nullopt},
        {std::string_view("5\0", 2), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIntegerText(c.text), c.value) << '"' << c.text << '"';
        // A result of 0 is ambiguous here, as both "0" and "abc" give it.
        EXPECT_EQ(IntegerTextValue(c.text), c.value.value_or(0)) << '"' << c.text << '"';
    }
}

TEST(IntegerText, DecimalTextReadsBackAsTheSameNumber) {
    // The last value exceeds 32 bits and must be written in full, not wrapped.
    const std::pair<std::int64_t, std::string_view> cases[] = {
        {0, "0"},
        {-5, "-5"},
        {234, "234"},
        {2147483647, "2147483647"},
        {-2147483648LL, "-2147483648"},
        {2147483652LL, "2147483652"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(DecimalText(value), text);
    }
    // The counter has 64 bits because the final step passes the 32-bit maximum, which would
    // overflow a narrower one.
    for (std::int64_t v = std::numeric_limits<std::int32_t>::min();
         v <= std::numeric_limits<std::int32_t>::max(); v += 65521) {
        ASSERT_EQ(ParseIntegerText(DecimalText(v)), v);
    }
}

} // namespace
} // namespace sovrell
