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
    EXPECT_EQ(ExtractFolderPart("/opt/sovrell/kesp"), "/opt/sovrell/");
    EXPECT_EQ(ExtractFolderPart("/kesp"), "/");
    EXPECT_EQ(ExtractFolderPart("kesp"), "");
    EXPECT_EQ(ExtractFolderPart("/a.b/c/"), "/a.b/c/");
}

TEST(DString, TheProgramFolderHoldsTheRunningProgram) {
    const std::string folder = GetAppFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), kPathDelimiter);
    const std::string program = RunningProgramPath();
    EXPECT_EQ(program.substr(0, folder.size()), folder);
    EXPECT_TRUE(DataFileExists(program));
}

TEST(DString, TheApplicationTitleComesFromTheProgramFileName) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/opt/sovrell/kesp", "kesp"},
        {"/opt/sovrell/KESP.EXE", "Kesp"},
        {"/opt/sovrell/kEsP.old.exe", "kesp"},
        {"/x.y/Sovrell", "Sovrell"},
        {"kesp", "kesp"},
    };
    for (const auto& [path, title] : cases) {
        EXPECT_EQ(ApplicationTitle(path), title) << path;
    }
}

} // namespace
} // namespace sovrell
