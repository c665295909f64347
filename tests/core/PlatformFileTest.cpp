#include "PlatformFile.h"

#include "FileError.h"
#include "TempFolder.h"
#include "UnopenableFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sovrell {
namespace {

using testing::TempFolder;

TEST(PlatformFile, OnlyAFileCountsAsPresent) {
    TempFolder folder;
    folder.Write("kesp.txt", "Bow,30\r\n");
    std::filesystem::create_directory(folder.PathOf("kesp.ini"));
    EXPECT_TRUE(DataFileExists(folder.PathOf("kesp.txt")));
    EXPECT_FALSE(DataFileExists(folder.PathOf("kesp.ini")));
    EXPECT_FALSE(DataFileExists(folder.PathOf("absent.txt")));
}

TEST(PlatformFile, AFileThatCannotBeOpenedIsPresentAndReportsPathAndReason) {
    TempFolder folder;
    const auto path = folder.PathOf("kesp.txt");
    testing::UnopenableFile socket(path);
    EXPECT_TRUE(DataFileExists(path));
    try {
        ReadWholeFile(path);
        FAIL() << "no error";
    } catch (const FileError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(std::strerror(ENXIO)), std::string::npos) << message;
    }
}

TEST(PlatformFile, ReplacingWritesTheBytesAndLeavesNoOtherFile) {
    TempFolder folder;
    const auto path = folder.PathOf("kesp.ini");
    ReplaceFileContents(path, "first\r\n");
    EXPECT_EQ(folder.Read("kesp.ini"), "first\r\n");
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
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kesp.ini"});
}

// A file-size limit makes the write fail part-way, even for root. The child
// process carries the limit so that the test process keeps none.
TEST(PlatformFile, AWriteThatFailsPartWayKeepsTheOldFileWhole) {
    TempFolder folder;
    const auto path = folder.PathOf("kesp.ini");
    const std::string old = "LASTSELECT=Bow\r\nPCSTAMINA=120\r\n";
    folder.Write("kesp.ini", old);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            ReplaceFileContents(path, std::string(4096, 'x'));
        } catch (const FileError&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported";
    EXPECT_EQ(folder.Read("kesp.ini"), old);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kesp.ini"});
}

} // namespace
} // namespace sovrell
