// The POSIX forms of the file rules: failures made real for root too.
#include "PlatformFile.h"

#include "FileError.h"
#include "TempFolder.h"
#include "UnopenableFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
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

// A process that saves two contents in turn, forever, and reports each
// finished save with one byte on a pipe. It is killed and reaped at the latest
// when it goes out of scope, so that a failed check leaves no process behind.
class AlternatingSaver {
  public:
    AlternatingSaver(const std::string& path, const std::string& even, const std::string& odd) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            throw std::system_error(errno, std::generic_category(), "pipe");
        }
        pid_ = ::fork();
        if (pid_ < 0) {
            const int error = errno;
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            throw std::system_error(error, std::generic_category(), "fork");
        }
        if (pid_ == 0) {
            ::close(pipeEnds[0]);
            try {
                for (unsigned save = 0;; ++save) {
                    ReplaceFileContents(path, save % 2 == 0 ? even : odd);
                    const char finished = 's';
                    if (::write(pipeEnds[1], &finished, 1) != 1) {
                        ::_exit(1);
                    }
                }
            } catch (...) {
                ::_exit(1);
            }
        }
        ::close(pipeEnds[1]);
        finishedSaves_ = pipeEnds[0];
    }
    AlternatingSaver(const AlternatingSaver&) = delete;
    AlternatingSaver& operator=(const AlternatingSaver&) = delete;
    ~AlternatingSaver() {
        Kill();
        ::close(finishedSaves_);
    }

    // Waits for the next finished save; false when the process ended instead.
    bool AwaitSave() {
        char finished = 0;
        ssize_t count = 0;
        do {
            count = ::read(finishedSaves_, &finished, 1);
        } while (count < 0 && errno == EINTR);
        return count == 1;
    }

    // Kills and reaps the process; true when the kill is what ended it.
    bool Kill() {
        if (pid_ <= 0) {
            return false;
        }
        ::kill(pid_, SIGKILL);
        int status = 0;
        const bool reaped = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

  private:
    pid_t pid_ = -1;
    int finishedSaves_ = -1;
};

// A saving process killed hundreds of times at moments spread over its saves:
// the file always holds the whole old or the whole new contents, no more than
// the one file of a save under way is ever left beside it, and the next save
// takes that one over. The moments are measured in saves of this machine, not
// in fixed times, so that a slow or emulated machine reaches every outcome too.
TEST(PlatformFilePosix, AKilledSaveLeavesTheOldOrTheNewContentsWhole) {
    TempFolder folder;
    const auto path = folder.PathOf("kesp.ini");
    const std::string first(48 * 1024, 'a');
    const std::string second(80 * 1024, 'b');
    ReplaceFileContents(path, first);

    std::mt19937 random(20261215);
    int seenFirst = 0;
    int seenSecond = 0;
    bool lastKillLeftSibling = false;
    constexpr int kLeastKills = 300;
    constexpr int kMostKills = 3000;
    int kills = 0;
    // Beyond the least number of kills until each outcome has been seen, and up
    // to a kill that leaves the file of its save behind, for the last save to
    // take over.
    for (; kills < kMostKills; ++kills) {
        if (kills >= kLeastKills && seenFirst > 0 && seenSecond > 0 && lastKillLeftSibling) {
            break;
        }
        AlternatingSaver saver(path, second, first);
        // After two finished saves the file holds `first`; the second one shows how
        // long a save takes here.
        ASSERT_TRUE(saver.AwaitSave()) << "kill " << kills;
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(saver.AwaitSave()) << "kill " << kills;
        const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - started);
        // Anywhere within the next two saves: before, inside or after the save of
        // `second` that follows, or inside the save of `first` after it.
        std::this_thread::sleep_for(oneSave * static_cast<int>(random() % 2001) / 1000);
        ASSERT_TRUE(saver.Kill()) << "kill " << kills << ": the saver ended on its own";

        const std::string contents = folder.Read("kesp.ini");
        ASSERT_TRUE(contents == first || contents == second)
            << "kill " << kills << ": " << contents.size() << " bytes";
        (contents == first ? seenFirst : seenSecond) += 1;
        lastKillLeftSibling = false;
        for (const auto& entry : folder.Entries()) {
            ASSERT_TRUE(entry == "kesp.ini" || entry == "kesp.ini.new") << entry;
            lastKillLeftSibling = lastKillLeftSibling || entry == "kesp.ini.new";
        }
    }
    // The kills must have landed after saves of both kinds, and the last one
    // inside a save.
    EXPECT_GT(seenFirst, 0) << kills << " kills";
    EXPECT_GT(seenSecond, 0) << kills << " kills";
    ASSERT_TRUE(lastKillLeftSibling) << kills << " kills, none inside a save";

    ReplaceFileContents(path, second);
    EXPECT_EQ(folder.Read("kesp.ini"), second);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kesp.ini"});
}

} // namespace
} // namespace sovrell
