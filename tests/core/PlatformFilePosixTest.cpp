// The POSIX forms of the file rules: failures made real for root too.
#include "PlatformFile.h"

#include "FileError.h"
#include "TempFolder.h"
#include "UnopenableFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sovrell {
namespace {

using testing::TempFolder;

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
        EXPECT_NE(message.find("Is a socket, not a regular file"), std::string::npos) << message;
    }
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

// A saving process killed at random moments, hundreds of times: the file
// always holds the whole old or the whole new contents, and no more than the
// one file of a save under way is ever left beside it.
TEST(PlatformFilePosix, AKilledSaveLeavesTheOldOrTheNewContentsWhole) {
    TempFolder folder;
    const auto path = folder.PathOf("kesp.ini");
    const std::string first(48 * 1024, 'a');
    const std::string second(80 * 1024, 'b');
    ReplaceFileContents(path, first);

    std::mt19937 random(20261215);
    int seenFirst = 0;
    int seenSecond = 0;
    for (int kill = 0; kill < 300; ++kill) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            for (;;) {
                ReplaceFileContents(path, second);
                ReplaceFileContents(path, first);
            }
        }
        ::usleep(static_cast<useconds_t>(random() % 4000));
        ::kill(saver, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);

        const std::string contents = folder.Read("kesp.ini");
        ASSERT_TRUE(contents == first || contents == second)
            << "kill " << kill << ": " << contents.size() << " bytes";
        (contents == first ? seenFirst : seenSecond) += 1;
        for (const auto& entry : folder.Entries()) {
            ASSERT_TRUE(entry == "kesp.ini" || entry == "kesp.ini.new") << entry;
        }
    }
    // The kills must have landed between saves of both kinds.
    EXPECT_GT(seenFirst, 0);
    EXPECT_GT(seenSecond, 0);
}

} // namespace
} // namespace sovrell
