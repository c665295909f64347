/*
 * Checks how bytes become lines and lines become a file. Splitting accepts CR LF, lone CR and lone
 * LF, even mixed, whereas saving ends each line with CR LF. A file with other line ends therefore
 * loads correctly but would not be saved back byte for byte.
 */
#include "LineList.h"

#include "FileError.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace sovrell {
namespace {

using testing::TempFolder;

TEST(LineList, CutsBytesIntoLines) {
    // CR LF is one break, but LF CR is two, with an empty line between. A break at the end opens
    // no further line. A NUL byte ends the text, so "ab\0c" yields only "ab"; those cases give
    // their length, as the literal would otherwise be cut at the NUL.
    const std::pair<std::string_view, LineList> cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n\n", {"", ""}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {std::string_view("ab\0c\r\nd", 7), {"ab"}},
        {std::string_view("a\r\n\0b", 5), {"a"}},
        {"\xEF\xBB\xBF\"Bow\",30", {"\xEF\xBB\xBF\"Bow\",30"}},
    };
    for (const auto& [bytes, lines] : cases) {
        EXPECT_EQ(SplitIntoLines(bytes), lines) << ::testing::PrintToString(std::string(bytes));
    }
}

TEST(LineList, SavesEveryLineWithCrLfAndReadsItBack) {
    TempFolder folder;
    const auto path = folder.PathOf("list.txt");
    const LineList lines = {"LASTSELECT=Long Bow", "", "PCSTAMINA=120"};
    SaveLineList(path, lines);
    EXPECT_EQ(folder.Read("list.txt"), "LASTSELECT=Long Bow\r\n\r\nPCSTAMINA=120\r\n");
    EXPECT_EQ(LoadLineList(path), lines);

    // Saving no lines over the existing file must leave it empty, not keep the old text.
    SaveLineList(path, {});
    EXPECT_EQ(folder.Read("list.txt"), "");
}

TEST(LineList, LoadsTheFileAsStoredWithLoneCrAndLf) {
    TempFolder folder;
    folder.Write("w.txt", "Bow,30\rCrossbow 40\nSling,5");
    EXPECT_EQ(LoadLineList(folder.PathOf("w.txt")), (LineList{"Bow,30", "Crossbow 40", "Sling,5"}));
}

TEST(LineList, ReportsAMissingFileWithItsPath) {
    TempFolder folder;
    const auto path = folder.PathOf("absent.txt");
    try {
        LoadLineList(path);
        // Reached only when nothing was thrown.
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace sovrell
