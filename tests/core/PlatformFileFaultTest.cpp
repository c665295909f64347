// Saving and reading on a system whose calls fail where a real disk rarely
// does. This program is linked with fsync, fstat and lstat wrapped
// (-Wl,--wrap=...), so that a flush can be made to fail for files or for
// folders, and the status of an open file (the one to replace, the new one
// beside it, one being read) can be made to fail; every flush is counted by
// the kind of entry it was asked for. Saving must flush the new file before it
// takes the old one's place, and the folder after the rename; a file written
// in place is flushed too. A status that cannot be had is reported with the
// system's reason, never taken for an entry that is not a regular file. And
// another program may put a symbolic link in the new file's place right after
// the save has looked at that name: the save must not write through it.
#include "FileError.h"
#include "PlatformFile.h"
#include "TempFolder.h"
#include "UnprivilegedChild.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the wrapped calls do: where they fail, and how many flushes they were
// asked for, of each kind.
struct Faults {
    bool failFileFlush = false;
    bool failFolderFlush = false;
    const char* failStatusOf = nullptr; // the name of the file whose fstat fails
    // The name at which a symbolic link to "elsewhere" beside it appears once
    // lstat has looked at it.
    const char* linkAfterLooking = nullptr;
    int fileFlushes = 0;
    int folderFlushes = 0;
};
Faults faults;

bool IsOpenAs(int fd, std::string_view name) {
    std::array<char, 4096> target{};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    return length > 0 && std::string_view(target.data(), static_cast<std::size_t>(length))
                             .ends_with("/" + std::string(name));
}

} // namespace

extern "C" int __real_fsync(int fd);
extern "C" int __real_fstat(int fd, struct stat* info);
extern "C" int __real_lstat(const char* path, struct stat* info);

extern "C" int __wrap_fsync(int fd) {
    struct stat info = {};
    const bool folder = __real_fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    ++(folder ? faults.folderFlushes : faults.fileFlushes);
    if (folder ? faults.failFolderFlush : faults.failFileFlush) {
        errno = EIO;
        return -1;
    }
    return __real_fsync(fd);
}

extern "C" int __wrap_lstat(const char* path, struct stat* info) {
    const int result = __real_lstat(path, info);
    const std::string_view name(path);
    if (faults.linkAfterLooking != nullptr &&
        name.ends_with("/" + std::string(faults.linkAfterLooking))) {
        faults.linkAfterLooking = nullptr;
        const std::string folder(name.substr(0, name.rfind('/') + 1));
        ::unlink(path);
        if (::symlink((folder + "elsewhere").c_str(), path) != 0) {
            std::abort();
        }
    }
    return result;
}

extern "C" int __wrap_fstat(int fd, struct stat* info) {
    if (faults.failStatusOf != nullptr && IsOpenAs(fd, faults.failStatusOf)) {
        errno = EIO;
        return -1;
    }
    return __real_fstat(fd, info);
}

namespace sovrell {
namespace {

using testing::TempFolder;

TEST(PlatformFileFault, EachSavePathReportsTheFailureAndKeepsWhatItCan) {
    struct Case {
        const char* name = "";
        Faults faults = {};
        bool readOnlyFolder = false; // the file is written in place
        const char* outcome = "";    // "saved" or the message, {folder} standing for the folder
        const char* contents = "";
        const char* entries = "";
        // What the file "elsewhere" beside it, made where a link to it is put
        // in, holds afterwards.
        const char* elsewhere = "none";
        int fileFlushes = 0;
        int folderFlushes = 0;
    };
    const Case cases[] = {
        {.name = "nothing fails",
         .outcome = "saved",
         .contents = "NEW",
         .entries = "kesp.ini",
         .fileFlushes = 1,
         .folderFlushes = 1},
        {.name = "the new file's flush",
         .faults = {.failFileFlush = true},
         .outcome = "Cannot write file \"{folder}kesp.ini.new\" for saving \"{folder}kesp.ini\". "
                    "Input/output error",
         .contents = "OLD",
         .entries = "kesp.ini",
         .fileFlushes = 1,
         .folderFlushes = 0},
        // The new contents are in place by then: the save stands.
        {.name = "the folder's flush after the rename",
         .faults = {.failFolderFlush = true},
         .outcome = "saved",
         .contents = "NEW",
         .entries = "kesp.ini",
         .fileFlushes = 1,
         .folderFlushes = 1},
        // Written in place, the file is no longer the old one when its flush
        // fails: what counts is that the failure is reported.
        {.name = "the flush of the file written in place",
         .faults = {.failFileFlush = true},
         .readOnlyFolder = true,
         .outcome = "Cannot write file \"{folder}kesp.ini\". Input/output error",
         .contents = "NEW",
         .entries = "kesp.ini",
         .fileFlushes = 1,
         .folderFlushes = 0},
        // The next save takes over the new file left behind.
        {.name = "the new file's status",
         .faults = {.failStatusOf = "kesp.ini.new"},
         .outcome = "Cannot create file \"{folder}kesp.ini.new\" for saving \"{folder}kesp.ini\". "
                    "Input/output error",
         .contents = "OLD",
         .entries = "kesp.ini kesp.ini.new",
         .fileFlushes = 0,
         .folderFlushes = 0},
        // The link is not followed: the file it leads to keeps its contents.
        {.name = "a link put in the new file's place after the save looked",
         .faults = {.linkAfterLooking = "kesp.ini.new"},
         .outcome = "Cannot create file \"{folder}kesp.ini.new\" for saving \"{folder}kesp.ini\". "
                    "Too many levels of symbolic links",
         .contents = "OLD",
         .entries = "elsewhere kesp.ini kesp.ini.new",
         .elsewhere = "THEIRS",
         .fileFlushes = 0,
         .folderFlushes = 0},
        // Refused before the new file is made: nothing is left behind.
        {.name = "the status of the file to replace",
         .faults = {.failStatusOf = "kesp.ini"},
         .outcome = "Cannot write file \"{folder}kesp.ini\". Input/output error",
         .contents = "OLD",
         .entries = "kesp.ini",
         .fileFlushes = 0,
         .folderFlushes = 0},
    };
    const auto describe = [](const std::string& outcome, const std::string& contents,
                             const std::string& entries, const std::string& elsewhere,
                             int fileFlushes, int folderFlushes) {
        return outcome + "\ncontents: " + contents + "\nentries: " + entries +
               "\nelsewhere: " + elsewhere + "\nflushes: " + std::to_string(fileFlushes) +
               " of files, " + std::to_string(folderFlushes) + " of folders";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write("kesp.ini", "OLD");
        if (c.faults.linkAfterLooking != nullptr) {
            folder.Write("elsewhere", "THEIRS");
        }
        testing::HandOverToUnprivilegedUser(folder.Folder());
        const std::string seen = testing::RunAsUnprivilegedUser([&] {
            if (c.readOnlyFolder) {
                ::chmod(folder.Folder().c_str(), 0555);
            }
            faults = c.faults;
            std::string outcome = "saved";
            try {
                ReplaceFileContents(folder.PathOf("kesp.ini"), "NEW");
            } catch (const FileError& error) {
                outcome = error.what();
            }
            const Faults seenFaults = faults;
            faults = {};
            ::chmod(folder.Folder().c_str(), 0755);
            std::string entries;
            for (const auto& name : folder.Entries()) {
                entries += (entries.empty() ? "" : " ") + name;
            }
            const std::string elsewhere = std::filesystem::exists(folder.PathOf("elsewhere"))
                                              ? folder.Read("elsewhere")
                                              : std::string("none");
            return describe(outcome, folder.Read("kesp.ini"), entries, elsewhere,
                            seenFaults.fileFlushes, seenFaults.folderFlushes);
        });
        std::string outcome = c.outcome;
        const std::string key = "{folder}";
        for (auto at = outcome.find(key); at != std::string::npos; at = outcome.find(key, at)) {
            outcome.replace(at, key.size(), folder.Folder());
            at += folder.Folder().size();
        }
        EXPECT_EQ(seen, describe(outcome, c.contents, c.entries, c.elsewhere, c.fileFlushes,
                                 c.folderFlushes));
    }
}

TEST(PlatformFileFault, AFileWhoseStatusCannotBeHadIsNotReadAndSaysWhy) {
    TempFolder folder;
    folder.Write("kesp.txt", "Bow,40\r\n");
    faults = {.failStatusOf = "kesp.txt"};
    std::string outcome = "read";
    try {
        ReadWholeFile(folder.PathOf("kesp.txt"));
    } catch (const FileError& error) {
        outcome = error.what();
    }
    faults = {};
    EXPECT_EQ(outcome,
              "Cannot open file \"" + folder.PathOf("kesp.txt") + "\". Input/output error");
}

} // namespace
} // namespace sovrell
