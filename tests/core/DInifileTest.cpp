/*
 * Checks how settings lines are searched, loaded and rebuilt. Lookups mostly run on lists made in
 * memory, while the loading test uses a real file in a temporary folder. The last test joins built
 * lines into bytes, then splits and reads them back. An absent or unreadable value comes back as
 * empty text or 0, so the readers alone cannot tell it from a stored one.
 */
#include "DInifile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sovrell {
namespace {

using testing::TempFolder;

// The first matching line wins: 120 over the later 80, and $14, hexadecimal for 20, over 99.
// WEAPONADDX=7 does not answer for WEAPONADD, because the equals sign must directly follow the
// name.
TEST(DInifile, KeysMatchAtTheStartOfALineWhateverTheirCase) {
    const LineList lines = {
        "[Settings]",       "; remark",      " ACCADD=9",    "EQUIPADD =9",
        "lastselect= Bow ", "pcstamina=120", "PCSTAMINA=80", "WEAPONADDX=7",
        "Potadd=$14",       "EQUIPADD=5 ",   "WEAPONADD=",   "POTADD=99",
    };
    EXPECT_EQ(ReadIniText(lines, kLastSelectKey), " Bow ");
    EXPECT_EQ(ReadIniNumber(lines, kStaminaKey), 120);
    EXPECT_EQ(ReadIniNumber(lines, kPotionKey), 20);
    EXPECT_EQ(ReadIniNumber(lines, kAccessoryAddKey), 0) << "a blank before the key";
    EXPECT_EQ(ReadIniNumber(lines, kEquipAddKey), 0) << "a blank after the digits";
    EXPECT_EQ(ReadIniText(lines, kWeaponAddKey), "");
    EXPECT_EQ(ReadIniNumber(lines, kWeaponAddKey), 0);
    EXPECT_EQ(ReadIniText(LineList{}, kLastSelectKey), "");
    EXPECT_EQ(ReadIniNumber(LineList{"PCSTAMINA"}, kStaminaKey), 0);
}

TEST(DInifile, NumbersReadAsIntegerText) {
    // 2147483648 is one past the 32-bit maximum and gives 0 instead of wrapping. The three bytes
    // before the last key keep it from starting the line, so it is not found.
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {"PCSTAMINA=120", 120},
        {"PCSTAMINA= 120", 120},
        {"PCSTAMINA=$78", 120},
        {"PCSTAMINA=-5", -5},
        {"PCSTAMINA=abc", 0},
        {"PCSTAMINA=2147483648", 0},
        {"PCSTAMINA=-2147483648", -2147483647 - 1},
        {"\xEF\xBB\xBFPCSTAMINA=120", 0},
    };
    for (const auto& [line, value] : cases) {
        EXPECT_EQ(ReadIniNumber(LineList{std::string(line)}, kStaminaKey), value) << line;
    }
}

TEST(DInifile, LoadingTellsWhetherTheFileIsPresent) {
    TempFolder folder;
    // The stale entry proves that a failed load still empties the list.
    LineList lines = {"stale"};
    EXPECT_FALSE(LoadIniLines(lines, folder.PathOf("kesp.ini")));
    EXPECT_TRUE(lines.empty());

    // A folder of that name counts as no file. It must go before the file can be written there.
    std::filesystem::create_directory(folder.PathOf("kesp.ini"));
    lines = {"stale"};
    EXPECT_FALSE(LoadIniLines(lines, folder.PathOf("kesp.ini")));
    EXPECT_TRUE(lines.empty());
    std::filesystem::remove(folder.PathOf("kesp.ini"));

    folder.Write("kesp.ini", "");
    EXPECT_TRUE(LoadIniLines(lines, folder.PathOf("kesp.ini")));
    EXPECT_TRUE(lines.empty());

    folder.Write("kesp.ini", "POTADD=20\r\nACCADD=5");
    EXPECT_TRUE(LoadIniLines(lines, folder.PathOf("kesp.ini")));
    EXPECT_EQ(lines, (LineList{"POTADD=20", "ACCADD=5"}));
}

TEST(DInifile, TheSavedFileHoldsExactlyTheSixLines) {
    const std::string longBow = JoinLines(BuildSettingsLines({"Long Bow", {120, 10, 0, 5, 20}}));
    EXPECT_EQ(longBow, "LASTSELECT=Long Bow\r\nPCSTAMINA=120\r\nWEAPONADD=10\r\nEQUIPADD=0\r\n"
                       "ACCADD=5\r\nPOTADD=20\r\n");
    EXPECT_EQ(longBow.size(), 83u);
    const std::string empty = JoinLines(BuildSettingsLines({}));
    EXPECT_EQ(empty, "LASTSELECT=\r\nPCSTAMINA=0\r\nWEAPONADD=0\r\nEQUIPADD=0\r\nACCADD=0\r\n"
                     "POTADD=0\r\n");
    // Twelve bytes fewer than above: eight for the name, two for 120 against 0, one each for 10
    // and 20.
    EXPECT_EQ(empty.size(), 71u);

    const SavedInputs extreme{"\x8B\x7C \"x\"", {-2147483647 - 1, 2147483647, -5, 0, 7}};
    const LineList lines = SplitIntoLines(JoinLines(BuildSettingsLines(extreme)));
    EXPECT_EQ(ReadIniText(lines, kLastSelectKey), extreme.weaponName);
    // Number i belongs to key i, so both must keep the same order.
    for (std::size_t i = 0; i < kNumberKeys.size(); ++i) {
        EXPECT_EQ(ReadIniNumber(lines, kNumberKeys[i]), extreme.numbers[i]) << kNumberKeys[i];
    }
}

} // namespace
} // namespace sovrell
