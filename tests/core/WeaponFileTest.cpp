/*
 * Checks how a weapon line is split into fields, and which lines then count as weapons. The first
 * tables hand single lines to SplitFields; after them, a WeaponTable is built from a LineList and
 * asked for its names and base speeds. The two halves depend on each other: a line is listed when
 * it splits into exactly two fields, so a stray comma or blank can make a weapon vanish.
 */
#include "WeaponFile.h"

#include <gtest/gtest.h>

namespace sovrell {
namespace {

using Fields = std::vector<std::string>;

// Blanks beside a comma belong to that comma, and blanks alone also separate. A comma that ends
// the line opens one more, empty field, but not when a blank follows it: "Bow,30," gives three
// fields, "Bow,30, " two. A quote opens a quoted field only where a field starts, and a doubled
// quote inside one stands for a single quote.
TEST(WeaponFile, SplitsLinesIntoFields) {
    const std::pair<std::string_view, Fields> cases[] = {
        {"Bow,30", {"Bow", "30"}},
        {"Bow, 30", {"Bow", "30"}},
        {"Bow 30", {"Bow", "30"}},
        {"Bow\t,\t30", {"Bow", "30"}},
        {"  Bow,30  ", {"Bow", "30"}},
        {"Long Bow,30", {"Long", "Bow", "30"}},
        {"\"Long Bow\",30", {"Long Bow", "30"}},
        {"\"Long Bow\" 30", {"Long Bow", "30"}},
        {"\"Long\"Bow,30", {"Long", "Bow", "30"}},
        {"Bow,30,", {"Bow", "30", ""}},
        {"Bow,30, ", {"Bow", "30"}},
        {"Bow,,30", {"Bow", "", "30"}},
        {"Bow, ,30", {"Bow", "", "30"}},
        {"Bow", {"Bow"}},
        {"Bow,", {"Bow", ""}},
        {",30", {"", "30"}},
        {" ,30", {"", "30"}},
        {",", {"", ""}},
        {"Bow,\"30\"", {"Bow", "30"}},
        {"Bow,\" 30\"", {"Bow", " 30"}},
        {"Bow,\"30 \"", {"Bow", "30 "}},
        {"Bow,\"30", {"Bow", "30"}},
        {"\"Bow,30", {"Bow,30"}},
        {"Bo\"w,30", {"Bo\"w", "30"}},
        {"\"Say \"\"Hi\"\"\",5", {"Say \"Hi\"", "5"}},
        {"\"a\"\"", {"a\""}},
        {"\"\",5", {"", "5"}},
        {"", {}},
        {" \t ", {}},
        {"\xEF\xBB\xBF\"Bow\",30", {"\xEF\xBB\xBF\"Bow\"", "30"}},
        {"\x8B\x7C\x2C\x33\x30", {"\x8B\x7C", "30"}},
        {"\xE9\x95\xB7\xE5\xBC\x93,25", {"\xE9\x95\xB7\xE5\xBC\x93", "25"}},
    };
    for (const auto& [line, fields] : cases) {
        EXPECT_EQ(SplitFields(line), fields) << line;
    }
}

// The bytes at the edges of the blank range, quotes where they are easy to
// misread, and commas after a closed quote or a blank.
TEST(WeaponFile, SplitsTheCasesThatAreEasyToGetWrong) {
    // The literals are broken after a hex escape because the escape would otherwise swallow the
    // hex digits behind it, such as the B of Bow. Bytes 0x01 and 0x1F separate like a space; 0x21,
    // 0x7F, 0xA0 and 0xFF are text.
    const std::pair<std::string_view, Fields> cases[] = {
        {"\x01"
         "Bow\x01"
         "30",
         {"Bow", "30"}},
        {"Bow\x1F,\x1F"
         "30\x1F",
         {"Bow", "30"}},
        {"\x01\x1F"
         " ,30",
         {"", "30"}},
        {"!Bow,30", {"!Bow", "30"}},
        {"Bow,\x7F"
         "30",
         {"Bow", "\x7F"
                 "30"}},
        {"\xA0"
         "Bow \xA0",
         {"\xA0"
          "Bow",
          "\xA0"}},
        {"\xFF"
         "Bow,\xFF",
         {"\xFF"
          "Bow",
          "\xFF"}},
        {"\"Bow\",", {"Bow", ""}},
        {"Bow ,", {"Bow", ""}},
        {"Bow , ", {"Bow"}},
        {"Bow, \"3 0\"", {"Bow", "3 0"}},
        {"\"", {""}},
        {"\"\"", {""}},
        {"Bow,\"\"", {"Bow", ""}},
        {"Bow,\"\"\"\"", {"Bow", "\""}},
        {"\"Bow\"\"", {"Bow\""}},
        {"\"Bow\",,", {"Bow", "", ""}},
    };
    for (const auto& [line, fields] : cases) {
        EXPECT_EQ(SplitFields(line), fields) << line;
    }

    // The lone quote is one empty field and "Sling,40," is three fields, so neither is listed.
    // Both Bow lines are, and the later one's "3 0" is no number, which gives 0.
    const WeaponTable table(
        LineList{"\"Bow\",", "Bow, \"3 0\"", "\"", "Sling,30", "Sling,40,", "Bolt,\"\""});
    EXPECT_EQ(table.Names(), (std::vector<std::string>{"Bow", "Bow", "Sling", "Bolt"}));
    EXPECT_EQ(table.GetBaseSpeed("Bow"), 0);
    EXPECT_EQ(table.GetBaseSpeed("Sling"), 30) << "a later line of three fields is no weapon line";
    EXPECT_EQ(table.GetBaseSpeed("Bolt"), 0);
    EXPECT_EQ(WeaponTable(LineList{"Bow,30", "Bow,40,"}).GetBaseSpeed("Bow"), 30);
}

TEST(WeaponFile, ListsWeaponLinesAndTheirBaseSpeeds) {
    struct Case {
        std::string_view line;
        bool listed;
        std::string_view name;
        std::int32_t speed;
    };
    // A speed that can't be read counts as 0 but keeps its weapon listed: 2147483648 is one more
    // than a 32-bit integer holds. A blank before the digits is accepted, one after them is not.
    const Case cases[] = {
        {"Bow,30", true, "Bow", 30},
        {"Long Bow,30", false, "", 0},
        {"\"Long Bow\",30", true, "Long Bow", 30},
        {"Bow,30,", false, "", 0},
        {"Bow", false, "", 0},
        {"Bow,", true, "Bow", 0},
        {"Bow,abc", true, "Bow", 0},
        {",30", true, "", 30},
        {"Bow,-5", true, "Bow", -5},
        {"Bow,$1E", true, "Bow", 30},
        {"Bow,0x1E", true, "Bow", 30},
        {"Bow,\" 30\"", true, "Bow", 30},
        {"Bow,\"30 \"", true, "Bow", 0},
        {"\"Bow,30", false, "", 0},
        {"Bo\"w,30", true, "Bo\"w", 30},
        {"\"Say \"\"Hi\"\"\",5", true, "Say \"Hi\"", 5},
        {"Bow,2147483648", true, "Bow", 0},
    };
    for (const auto& c : cases) {
        const WeaponTable table(LineList{std::string(c.line)});
        if (c.listed) {
            EXPECT_EQ(table.Names(), std::vector<std::string>{std::string(c.name)}) << c.line;
            EXPECT_EQ(table.GetBaseSpeed(c.name), c.speed) << c.line;
        } else {
            EXPECT_TRUE(table.Names().empty()) << c.line;
        }
    }
}

TEST(WeaponFile, TheLastLineOfANameCountsAndNamesAreComparedByteForByte) {
    const WeaponTable table(LineList{"Bow,30", "; a remark, with, fields", "BOW,40", "", "Bow,50",
                                     "\"Long Bow\" 45", ",7"});
    // The names keep the file's order and its duplicates, while the speed of a name comes from its
    // last line: Bow is listed twice and answers 50.
    EXPECT_EQ(table.Names(), (std::vector<std::string>{"Bow", "BOW", "Bow", "Long Bow", ""}));
    EXPECT_EQ(table.GetBaseSpeed("Bow"), 50);
    EXPECT_EQ(table.GetBaseSpeed("BOW"), 40);
    EXPECT_EQ(table.GetBaseSpeed("bow"), 0);
    EXPECT_EQ(table.GetBaseSpeed("Bow "), 0);
    EXPECT_EQ(table.GetBaseSpeed("Long Bow"), 45);
    // The empty name is a key like the others here; without a line such as ",7" it answers 0, as
    // an unknown name does.
    EXPECT_EQ(table.GetBaseSpeed(""), 7);
    EXPECT_EQ(WeaponTable().GetBaseSpeed(""), 0);
    EXPECT_EQ(WeaponTable(LineList{"Bow,30"}).GetBaseSpeed(""), 0);
}

} // namespace
} // namespace sovrell
