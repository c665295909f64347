/*
 * Checks the path helpers that find the program's folder and derive its title. The folder part
 * keeps its closing separator, so a file name can be appended directly. Expected values differ by
 * platform, since Windows paths also have drive letters and backslashes.
 */
#include "DString.h"

#include "PlatformFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sovrell {
namespace {

TEST(DString, AddTrailingDelimiterAppendsOnlyWhenMissing) {
    const std::string d(1, kPathDelimiter);
    EXPECT_EQ(AddTrailingDelimiter(""), d);
    EXPECT_EQ(AddTrailingDelimiter("abc"), "abc" + d);
    EXPECT_EQ(AddTrailingDelimiter("abc" + d), "abc" + d);
}

TEST(DString, TheFolderPartEndsAfterTheLastSeparator) {
#ifdef _WIN32
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"C:\\Games\\Sovrell\\kesp.exe", "C:\\Games\\Sovrell\\"},
        {"C:kesp.exe", "C:"},
        {"\\\\server\\share\\kesp.exe", "\\\\server\\share\\"},
        {"C:\\a/b\\kesp.exe", "C:\\a/b\\"},
        {"kesp.exe", ""},
        // UTF-8 bytes of a name beyond ASCII are never separators.
        {"C:\\\xE5\xBC\x93\\kesp.exe", "C:\\\xE5\xBC\x93\\"},
    };
#else
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/opt/sovrell/kesp", "/opt/sovrell/"},
        {"/kesp", "/"},
        {"kesp", ""},
        {"/a.b/c/", "/a.b/c/"},
        {"/a\\b:c/kesp", "/a\\b:c/"},
    };
#endif
    for (const auto& [path, folder] : cases) {
        EXPECT_EQ(ExtractFolderPart(path), folder) << path;
    }
    // A bare file name has an empty folder part, which then becomes a lone delimiter, not the
    // current folder.
    EXPECT_EQ(AddTrailingDelimiter(ExtractFolderPart("kesp")), std::string(1, kPathDelimiter));
}

TEST(DString, TheProgramFolderHoldsTheRunningProgram) {
    const std::string folder = GetAppFolder();
    // This must stop the test, because back() on an empty string is undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), kPathDelimiter);
    const std::string program = RunningProgramPath();
    EXPECT_EQ(program.substr(0, folder.size()), folder);
    EXPECT_TRUE(DataFileExists(program));
}

// The title ends at the first dot of the file name, and dots in folder names do not count. Its
// first letter is kept and the rest become small: KESP.EXE gives Kesp, kEsP.old.exe gives kesp.
TEST(DString, TheApplicationTitleComesFromTheProgramFileName) {
    const std::pair<std::string_view, std::string_view> cases[] = {
#ifdef _WIN32
        {"C:\\Sovrell\\KESP.EXE", "Kesp"},
        {"C:KESP.EXE", "Kesp"},
        {"C:\\a.b\\kEsP.old.exe", "kesp"},
#else
        {"/opt/sovrell/kesp", "kesp"},
        {"/opt/sovrell/KESP.EXE", "Kesp"},
        {"/opt/sovrell/kEsP.old.exe", "kesp"},
        {"/x.y/Sovrell", "Sovrell"},
#endif
        {"kesp", "kesp"},
    };
    for (const auto& [path, title] : cases) {
        EXPECT_EQ(ApplicationTitle(path), title) << path;
    }
}

} // namespace
} // namespace sovrell
