/*
 * Checks against a real temporary folder that only files count as present, and that replacing
 * contents either leaves exactly the new bytes or throws and changes nothing.
 */
#include "PlatformFile.h"

#include "FileError.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sovrell {
namespace {

using testing::TempFolder;

TEST(PlatformFile, OnlyAFileCountsAsPresent) {
    TempFolder folder;
    folder.Write("kesp.txt", "Bow,30\r\n");
    // This name exists but is a folder, so a bare existence check would fail below.
    std::filesystem::create_directory(folder.PathOf("kesp.ini"));
    EXPECT_TRUE(DataFileExists(folder.PathOf("kesp.txt")));
    EXPECT_FALSE(DataFileExists(folder.PathOf("kesp.ini")));
    EXPECT_FALSE(DataFileExists(folder.PathOf("absent.txt")));
}

TEST(PlatformFile, ReplacingWritesTheBytesAndLeavesNoOtherFile) {
    TempFolder folder;
    const auto path = folder.PathOf("kesp.ini");
    ReplaceFileContents(path, "first\r\n");
    EXPECT_EQ(folder.Read("kesp.ini"), "first\r\n");
    // Six bytes over seven: without truncation the old final "\n" would remain.
    ReplaceFileContents(path, "second");
    EXPECT_EQ(folder.Read("kesp.ini"), "second");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kesp.ini"});
}

TEST(PlatformFile, AFolderInTheWayFailsAndStaysAsItWas) {
    TempFolder folder;
    const auto path = folder.PathOf("kesp.ini");
    std::filesystem::create_directory(path);
    try {
        ReplaceFileContents(path, "LASTSELECT=\r\n");
        // FAIL returns from the test, so the checks after the catch run only once a FileError was
        // caught.
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kesp.ini"});
}

} // namespace
} // namespace sovrell
