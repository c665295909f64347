// Saving and loading the data files in the situations a real file system
// offers: permissions, symbolic links, locks and special files. Every case
// runs as an ordinary user (see UnprivilegedChild.h), so that the permission
// bits bind even when the tests run as root.
#include "FileError.h"
#include "LineList.h"
#include "PlatformFile.h"
#include "SavePatience.h"
#include "SituationText.h"
#include "TempFolder.h"
#include "UnopenableFile.h"
#include "UnprivilegedChild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sovrell {
namespace {

namespace fs = std::filesystem;
using testing::Escaped;
using testing::ListedNames;
using testing::Places;
using testing::RunAsUnprivilegedUser;
using testing::Substituted;
using testing::TempFolder;

// The two contents differ in their letters but not in length, so a save of one over the other
// shows in the bytes and not in the file size.
const std::string kOld = "OLD\r\n";
const std::string kNew = "NEW\r\n";

// The mode is set after the bytes are written, so that even a 0444 file can be filled first, and
// by chmod, so that the umask takes nothing from it.
void WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
}

// The target comes first and is stored as given. A relative one is resolved from the folder that
// holds the link, not from the working folder, and it need not exist.
void MakeLink(const std::string& target, const std::string& path) {
    fs::create_symlink(target, path);
}

void MakePipe(const std::string& path) {
    ::mkfifo(path.c_str(), 0644);
}

// Without the write bit no entry can be added, renamed or removed, while files already inside can
// still be written as their own modes allow. A situation therefore has to put its files in place
// before it calls this.
void MakeReadOnlyFolder(const std::string& path) {
    ::chmod(path.c_str(), 0555);
}

// Returns the descriptor that carries the lock. A flock belongs to the open file and not to the
// process, so it also stands against a save in this same process that opens the path for itself. A
// path with no file gets an empty one, which is then part of the folder's entries.
int OpenLocked(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ::flock(fd, LOCK_EX);
    return fd;
}

// The locks that the situation has another copy hold: the threads that let
// go of those held for a while, joined once the save has ended, and how long
// the save can have to wait for them.
struct LockHolders {
    // These have to be joined before they are destroyed, as the destructor of a joinable
    // std::thread ends the process.
    std::vector<std::thread> lettingGo;
    // The longest of the holds and not their sum, because the holds run side by side.
    std::chrono::milliseconds longestHeld{0};
    // Set when a lock is held until the child ends. The save can then use up its whole patience,
    // whatever the timed holds are.
    bool heldForLonger = false;
};
// Filled by a situation's arrange step and read by HowLong afterwards, both inside the child that
// runs that one situation.
LockHolders holders;

// Another copy of the program holding the file's lock; the holder is the
// child itself, through an open file of its own, until it ends.
void HoldLock(const std::string& path) {
    // The descriptor is neither kept nor closed, which is what makes the lock last until the
    // process ends.
    OpenLocked(path);
    holders.heldForLonger = true;
}

// Another copy of the program holding the file's lock for a while, as one
// does while it saves, then letting it go.
void HoldLockFor(const std::string& path, std::chrono::milliseconds time) {
    // The lock is taken here and not in the thread, so that it is already held when the save
    // begins, however late the thread gets to run.
    const int fd = OpenLocked(path);
    holders.longestHeld = std::max(holders.longestHeld, time);
    // Both values are copied into the thread, since this function returns long before the thread
    // wakes. Closing the descriptor is what lets the lock go.
    holders.lettingGo.emplace_back([fd, time] {
        std::this_thread::sleep_for(time);
        ::close(fd);
    });
}

// A margin for the work around the waits, on a busy machine.
constexpr auto kSaveMargin = std::chrono::milliseconds(500);

// Whether the save kept to its bound, "within its bound", or how long it
// took. A save waits for the locks that other copies hold no longer than its
// patience in all, nor once they are let go: it may take no longer than the
// shorter of the two, and the margin. With nothing to wait for, it takes no
// longer than its patience either.
std::string HowLong(std::chrono::steady_clock::duration took) {
    // True only with at least one timed hold and no lasting one. Without the second test an empty
    // list would give a wait of zero.
    const bool allLetGo = !holders.heldForLonger && !holders.lettingGo.empty();
    // With one hold of 300 ms and a longer patience the wait is 300 ms, so the save may take 800
    // ms with the margin. With a lasting hold as well, the patience alone counts.
    const auto wait = allLetGo ? std::min(SavePatience(), holders.longestHeld) : SavePatience();
    if (took <= wait + kSaveMargin) {
        return "within its bound";
    }
    // This text differs from the one the test expects, so a save that is too slow fails the
    // comparison and shows both the time taken and the time allowed.
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()) +
           " ms, where it had to wait " + std::to_string(wait.count()) + " ms at most, and " +
           std::to_string(kSaveMargin.count()) + " ms more";
}

// Uses lstat, which looks at the path itself, so a link is told as a link even when it dangles or
// leads to itself. This is how the test sees that a save has not put a regular file in the place
// of a link.
std::string KindOf(const std::string& path) {
    struct stat info = {};
    if (::lstat(path.c_str(), &info) != 0) {
        return "absent";
    }
    if (S_ISLNK(info.st_mode)) {
        return "link";
    }
    if (S_ISREG(info.st_mode)) {
        return "file";
    }
    // Devices and sockets both come out as "other".
    return S_ISDIR(info.st_mode) ? "folder" : S_ISFIFO(info.st_mode) ? "pipe" : "other";
}

// The contents and permission bits of the regular file the path leads to.
std::string ContentsAndModeOf(const std::string& path) {
    // Unlike KindOf this follows links, so a dangling link and a link to itself both fail here and
    // give "no file".
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0) {
        return "no file";
    }
    // Has to come before the open: opening a named pipe for reading would block until something
    // opened it for writing.
    if (!S_ISREG(info.st_mode)) {
        return "not a regular file";
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::ostringstream mode;
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. A
    // regular file's 0100640 is printed as 640.
    mode << std::oct << (info.st_mode & 07777);
    // The line ends are compared in escaped form, so the expected texts spell them out as
    // backslash sequences. A file with OLD and its line end at mode 0644 gives exactly the text of
    // kOldFile.
    return "\"" + Escaped(text.str()) + "\", mode " + mode.str();
}

// Lists all that is in the folder, so a file left beside the saved one shows up in the comparison.
// Reading a 0555 folder still works, since only its write bits are gone.
std::string EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return ListedNames(names);
}

// One situation: how it is set up, then what saving must give. In the texts,
// {program} and {other} stand for the two folders.
struct SaveSituation {
    // The table below names the fields, and designated initializers must follow the order of
    // declaration, so moving a field here means moving it in the rows too.
    const char* name;
    // Runs in the child as the ordinary user, so what it creates belongs to that user.
    std::function<void(const Places&)> arrange;
    bool siblingOfAnotherUser = false; // kesp.ini.new belongs to another user
    const char* outcome;               // "saved" or the error's message
    const char* kind;                  // what stands at kesp.ini afterwards
    // Written as ContentsAndModeOf gives it: the escaped contents and the mode, "no file" or "not
    // a regular file". The pointer may come from kOldFile or kNewFile, which outlive the table.
    const char* file;                  // the file kesp.ini leads to afterwards
    const char* programEntries;
    const char* otherEntries;
};

// Both the expected and the seen state go through this one function, so that a single string
// comparison covers all six parts and a mismatch shows the whole state. One string is also all
// that the child has to hand back.
std::string Describe(const std::string& outcome, const std::string& took, const std::string& kind,
                     const std::string& file, const std::string& programEntries,
                     const std::string& otherEntries) {
    return "outcome: " + outcome + "\ntook: " + took + "\nkesp.ini: " + kind +
           "\nleads to: " + file + "\nprogram folder: " + programEntries +
           "\nother folder: " + otherEntries;
}

// Gives each test a pair of folders: one for the file being saved or loaded, the other for what
// links lead to.
class SituationTest : public ::testing::Test {
  protected:
    void SetUp() override { FreshFolders(); }

    // Two empty folders, handed over to the user the cases run as.
    void FreshFolders() {
        // Clears what an earlier situation left behind, so that the entries seen afterwards come
        // from the present one alone.
        fs::remove_all(folder_.PathOf("program"));
        fs::remove_all(folder_.PathOf("other"));
        // The trailing slash lets a file name be appended directly, both in the code and in
        // expected messages such as {program}kesp.ini.
        places_.program = folder_.PathOf("program") + "/";
        places_.other = folder_.PathOf("other") + "/";
        fs::create_directory(places_.program);
        fs::create_directory(places_.other);
        // Comes after the folders are created, so that they are there to be handed over. Without
        // this the child could not create its files in them.
        testing::HandOverToUnprivilegedUser(folder_.Folder());
    }

    TempFolder folder_;
    Places places_;
};

const std::string kOldFile = "\"OLD\\r\\n\", mode 644";

// Another copy's save, well within the patience of this one.
constexpr auto kMoment = std::chrono::milliseconds(300);
// Also the expected state where no file stood before, so it fixes the mode of a newly created file
// at 644.
const std::string kNewFile = "\"NEW\\r\\n\", mode 644";

// Each row is arranged and saved in a child process, which describes what it finds afterwards. The
// parent compares that description with the row.
TEST_F(SituationTest, SavingTheSettingsFile) {
    const SaveSituation situations[] = {
        {.name = "no file yet",
         .arrange = [](const Places&) {},
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile.c_str(),
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a writable file keeps its mode",
         .arrange = [](const Places& p) { WriteFile(p.program + "kesp.ini", kOld, 0640); },
         .outcome = "saved",
         .kind = "file",
         .file = "\"NEW\\r\\n\", mode 640",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a read-only file is refused before anything is written",
         .arrange = [](const Places& p) { WriteFile(p.program + "kesp.ini", kOld, 0444); },
         .outcome = "Cannot write file \"{program}kesp.ini\". Permission denied",
         .kind = "file",
         .file = "\"OLD\\r\\n\", mode 444",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a read-only folder: a writable file is written in place",
         .arrange =
             [](const Places& p) {
                 // With the folder read-only no file can be renamed over this one, so the new
                 // contents have to go into the existing file. Mode 0600 shows that its bits
                 // survive that.
                 WriteFile(p.program + "kesp.ini", kOld, 0600);
                 MakeReadOnlyFolder(p.program);
             },
         .outcome = "saved",
         .kind = "file",
         .file = "\"NEW\\r\\n\", mode 600",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        // Written in place, a longer file loses its tail.
        {.name = "a read-only folder: a longer file written in place is cut to the new length",
         .arrange =
             [](const Places& p) {
                 // These are 16 bytes against 5 new ones. Without the cut, the last 11 bytes, from
                 // "ND LONGER" on, would still follow the new line.
                 WriteFile(p.program + "kesp.ini", "OLD AND LONGER\r\n", 0600);
                 MakeReadOnlyFolder(p.program);
             },
         .outcome = "saved",
         .kind = "file",
         .file = "\"NEW\\r\\n\", mode 600",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a read-only folder and no file",
         .arrange = [](const Places& p) { MakeReadOnlyFolder(p.program); },
         .outcome = "Cannot create file \"{program}kesp.ini.new\" for saving "
                    "\"{program}kesp.ini\". Permission denied",
         .kind = "absent",
         .file = "no file",
         .programEntries = "[]",
         .otherEntries = "[]"},
        {.name = "a read-only folder and a read-only file",
         .arrange =
             [](const Places& p) {
                 // Both the file and the folder stand in the way here. The expected message names
                 // kesp.ini and not kesp.ini.new, so the file's own permission is what gets
                 // reported.
                 WriteFile(p.program + "kesp.ini", kOld, 0444);
                 MakeReadOnlyFolder(p.program);
             },
         .outcome = "Cannot write file \"{program}kesp.ini\". Permission denied",
         .kind = "file",
         .file = "\"OLD\\r\\n\", mode 444",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a read-only folder with a file left by an interrupted save",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 // This file can be written but, in a read-only folder, neither renamed nor
                 // removed. That is why it is still listed after a successful save.
                 WriteFile(p.program + "kesp.ini.new", "OL");
                 MakeReadOnlyFolder(p.program);
             },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile.c_str(),
         .programEntries = "[kesp.ini kesp.ini.new]",
         .otherEntries = "[]"},
        {.name = "a read-only folder and the file in use by another copy",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 MakeReadOnlyFolder(p.program);
                 // The file exists already, so locking it works in the read-only folder too. As
                 // the save writes in place here, the lock on kesp.ini itself is the one that
                 // stops it.
                 HoldLock(p.program + "kesp.ini");
             },
         .outcome = "Cannot lock file \"{program}kesp.ini\". It is in use by another program",
         .kind = "file",
         .file = kOldFile.c_str(),
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a read-only folder and the file in use by another copy for a moment",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 MakeReadOnlyFolder(p.program);
                 // The save has to outlast this hold and then go on: it must succeed, and within
                 // 800 ms where the patience is longer than the hold.
                 HoldLockFor(p.program + "kesp.ini", kMoment);
             },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile.c_str(),
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        // One deadline for the whole save: the time spent waiting for the
        // file beside it is not waited again for the file itself.
        {.name = "a read-only folder, the file beside it in use for most of the patience and "
                 "the file itself for longer",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 WriteFile(p.program + "kesp.ini.new", "OL");
                 MakeReadOnlyFolder(p.program);
                 // Waiting afresh for the second lock would bring the save to one and three
                 // quarters of its patience. Because the other lock is never let go, HowLong
                 // allows the patience once and the margin.
                 HoldLockFor(p.program + "kesp.ini.new", SavePatience() * 3 / 4);
                 HoldLock(p.program + "kesp.ini");
             },
         .outcome = "Cannot lock file \"{program}kesp.ini\". It is in use by another program",
         .kind = "file",
         .file = kOldFile.c_str(),
         .programEntries = "[kesp.ini kesp.ini.new]",
         .otherEntries = "[]"},
        {.name = "a link, through a second link, to a file elsewhere: the link stays",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.other + "kesp.ini", kOld, 0640);
                 // Relative to the other folder, so the chain runs from the program folder to
                 // second and then to kesp.ini beside it. Resolved from the program folder, this
                 // name would lead back to the first link.
                 MakeLink("kesp.ini", p.other + "second");
                 MakeLink("../other/second", p.program + "kesp.ini");
             },
         .outcome = "saved",
         .kind = "link",
         .file = "\"NEW\\r\\n\", mode 640",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[kesp.ini second]"},
        {.name = "a link to a read-only file",
         .arrange =
             [](const Places& p) {
                 // The message has to name the file at the end of the link, not the link, since
                 // that is where the permission is missing.
                 WriteFile(p.other + "kesp.ini", kOld, 0444);
                 MakeLink(p.other + "kesp.ini", p.program + "kesp.ini");
             },
         .outcome = "Cannot write file \"{other}kesp.ini\". Permission denied",
         .kind = "link",
         .file = "\"OLD\\r\\n\", mode 444",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[kesp.ini]"},
        {.name = "a link to a file in a read-only folder: written in place",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.other + "kesp.ini", kOld);
                 MakeLink(p.other + "kesp.ini", p.program + "kesp.ini");
                 // The folder of the link stays writable. What decides between replacing and
                 // writing in place is the folder of the file it leads to.
                 MakeReadOnlyFolder(p.other);
             },
         .outcome = "saved",
         .kind = "link",
         .file = kNewFile.c_str(),
         .programEntries = "[kesp.ini]",
         .otherEntries = "[kesp.ini]"},
        {.name = "a link to a file not there yet",
         .arrange = [](const Places& p) { MakeLink("../other/kesp.ini", p.program + "kesp.ini"); },
         .outcome = "saved",
         .kind = "link",
         .file = kNewFile.c_str(),
         .programEntries = "[kesp.ini]",
         .otherEntries = "[kesp.ini]"},
        {.name = "a link to itself",
         .arrange = [](const Places& p) { MakeLink("kesp.ini", p.program + "kesp.ini"); },
         .outcome = "Cannot write file \"{program}kesp.ini\". Too many levels of symbolic links",
         .kind = "link",
         .file = "no file",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a link to a device",
         .arrange = [](const Places& p) { MakeLink("/dev/null", p.program + "kesp.ini"); },
         .outcome = "Cannot write file \"/dev/null\". Is a device, not a regular file",
         .kind = "link",
         .file = "not a regular file",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a named pipe",
         .arrange = [](const Places& p) { MakePipe(p.program + "kesp.ini"); },
         .outcome = "Cannot write file \"{program}kesp.ini\". Is a named pipe, not a regular file",
         .kind = "pipe",
         .file = "not a regular file",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a folder",
         .arrange = [](const Places& p) { fs::create_directory(p.program + "kesp.ini"); },
         .outcome = "Cannot write file \"{program}kesp.ini\". Is a directory",
         .kind = "folder",
         .file = "not a regular file",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a file left by an interrupted save is taken over",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 // Two bytes stand for a save that was cut off. In a writable folder the file must
                 // be gone afterwards, and none of its bytes may reach kesp.ini.
                 WriteFile(p.program + "kesp.ini.new", "OL");
             },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile.c_str(),
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "another copy saving at the same moment",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 // Locking creates kesp.ini.new, empty, as no such file is there yet. The refused
                 // save must leave it alone, so it is still listed.
                 HoldLock(p.program + "kesp.ini.new");
             },
         .outcome = "Cannot lock file \"{program}kesp.ini.new\" for saving \"{program}kesp.ini\". "
                    "It is in use by another program",
         .kind = "file",
         .file = kOldFile.c_str(),
         .programEntries = "[kesp.ini kesp.ini.new]",
         .otherEntries = "[]"},
        {.name = "another copy saving at the same moment, done after a moment",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 // Once the lock is let go, the empty file that locking created is free to be
                 // used, and it must no longer be listed after the save.
                 HoldLockFor(p.program + "kesp.ini.new", kMoment);
             },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile.c_str(),
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "another user's file beside it",
         .arrange = [](const Places& p) { WriteFile(p.program + "kesp.ini", kOld); },
         .siblingOfAnotherUser = true,
         .outcome = "Cannot create file \"{program}kesp.ini.new\" for saving "
                    "\"{program}kesp.ini\". Permission denied",
         .kind = "file",
         .file = kOldFile.c_str(),
         .programEntries = "[kesp.ini kesp.ini.new]",
         .otherEntries = "[]"},
        {.name = "a folder beside it",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 // A folder cannot be opened for writing, so the save must fail with kesp.ini
                 // untouched and the folder left where it is.
                 fs::create_directory(p.program + "kesp.ini.new");
             },
         .outcome = "Cannot create file \"{program}kesp.ini.new\" for saving "
                    "\"{program}kesp.ini\". Is a directory",
         .kind = "file",
         .file = kOldFile.c_str(),
         .programEntries = "[kesp.ini kesp.ini.new]",
         .otherEntries = "[]"},
        {.name = "a named pipe beside it",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 // Nothing reads from this pipe, so a plain open for writing would block for good.
                 // The save must refuse it and still keep to its time bound.
                 MakePipe(p.program + "kesp.ini.new");
             },
         .outcome = "Cannot create file \"{program}kesp.ini.new\" for saving "
                    "\"{program}kesp.ini\". Is a named pipe, not a regular file",
         .kind = "file",
         .file = kOldFile.c_str(),
         .programEntries = "[kesp.ini kesp.ini.new]",
         .otherEntries = "[]"},
    };
    for (const auto& situation : situations) {
        SCOPED_TRACE(situation.name);
        FreshFolders();
        // Done here and not in the arrange step, so that the file belongs to the user of the test
        // process. It also has to follow FreshFolders, which would remove it.
        if (situation.siblingOfAnotherUser) {
            // Root's own file when run as root; else one this user may not write.
            WriteFile(places_.program + "kesp.ini.new", "theirs",
                      testing::RunningAsRoot() ? 0644 : 0444);
        }
        // A local copy, so that the lambda captures the paths themselves and not the fixture
        // through this.
        const Places places = places_;
        const std::string seen = RunAsUnprivilegedUser([&situation, places] {
            // Arranged before the clock starts, so that only the save is timed.
            situation.arrange(places);
            std::string outcome = "saved";
            const auto started = std::chrono::steady_clock::now();
            try {
                ReplaceFileContents(places.program + "kesp.ini", kNew);
            } catch (const FileError& error) {
                outcome = error.what();
            }
            // The time is taken before the threads are joined, as a join can itself wait for a
            // hold that outlasts the save.
            const std::string took = HowLong(std::chrono::steady_clock::now() - started);
            for (auto& thread : holders.lettingGo) {
                thread.join();
            }
            const std::string path = places.program + "kesp.ini";
            const std::string description =
                Describe(outcome, took, KindOf(path), ContentsAndModeOf(path),
                         EntriesOf(places.program), EntriesOf(places.other));
            ::chmod(places.program.c_str(), 0755);
            ::chmod(places.other.c_str(), 0755);
            // The folders have their write bits back by now. Without root's rights the test
            // process could not otherwise remove their entries in the next FreshFolders.
            return description;
        });
        // Only the outcome can hold folder placeholders, so it alone is substituted. The other
        // texts are compared as they stand.
        EXPECT_EQ(seen, Describe(Substituted(situation.outcome, places_), "within its bound",
                                 situation.kind, situation.file, situation.programEntries,
                                 situation.otherEntries));
    }
}

// Loading: anything but a regular file is refused without blocking.
TEST_F(SituationTest, LoadingTheWeaponFile) {
    // The outcome text tells three results apart: the loaded lines after "lines:", "absent" when
    // LoadDataFile returns false, and the message of a FileError.
    struct LoadSituation {
        const char* name;
        std::function<void(const Places&)> arrange;
        const char* outcome; // "absent", the lines, or the error's message
    };
    const LoadSituation situations[] = {
        {"a file", [](const Places& p) { WriteFile(p.program + "kesp.txt", "Bow,30\r\n"); },
         "lines: Bow,30"},
        {"a file this user may not read",
         [](const Places& p) { WriteFile(p.program + "kesp.txt", "Bow,30\r\n", 0200); },
         "Cannot open file \"{program}kesp.txt\". Permission denied"},
        {"a link to a file elsewhere",
         [](const Places& p) {
             // This file stays in the other folder for the rest of the loop. The later dangling
             // link uses a different name, so it does not find it.
             WriteFile(p.other + "weapons", "Bow,30\r\n");
             MakeLink("../other/weapons", p.program + "kesp.txt");
         },
         "lines: Bow,30"},
        {"a named pipe", [](const Places& p) { MakePipe(p.program + "kesp.txt"); },
         "Cannot open file \"{program}kesp.txt\". Is a named pipe, not a regular file"},
        {"a link to a device that never ends",
         [](const Places& p) { MakeLink("/dev/zero", p.program + "kesp.txt"); },
         "Cannot open file \"{program}kesp.txt\". Is a device, not a regular file"},
        {"a socket", [](const Places& p) { new testing::UnopenableFile(p.program + "kesp.txt"); },
         "Cannot open file \"{program}kesp.txt\". Is a socket, not a regular file"},
        {"a folder", [](const Places& p) { fs::create_directory(p.program + "kesp.txt"); },
         "absent"},
        {"a dangling link",
         [](const Places& p) { MakeLink("../other/none", p.program + "kesp.txt"); }, "absent"},
    };
    // The folders are not made anew between these situations. Each child removes its own kesp.txt
    // instead, so the name is free for the next one.
    for (const auto& situation : situations) {
        SCOPED_TRACE(situation.name);
        const Places places = places_;
        const std::string seen = RunAsUnprivilegedUser([&situation, places] {
            situation.arrange(places);
            LineList lines;
            std::string outcome;
            try {
                outcome = LoadDataFile(lines, places.program + "kesp.txt") ? "lines:" : "absent";
                // Runs for an absent file too, so lines left in the list would show after "absent"
                // and fail the comparison. One line Bow,30 gives "lines: Bow,30", and a file
                // without lines would give just "lines:".
                for (const auto& line : lines) {
                    outcome += " " + line;
                }
            } catch (const FileError& error) {
                outcome = error.what();
            }
            // Removes a link itself and not what it leads to, so the devices and the file in the
            // other folder are untouched. It takes a folder or a pipe just as well.
            fs::remove_all(places.program + "kesp.txt");
            return outcome;
        });
        EXPECT_EQ(seen, Substituted(situation.outcome, places_));
    }
}

// The cases above prove something only where permission bits bind.
TEST_F(SituationTest, TheUserTheCasesRunAsIsBoundByPermissionBits) {
    // The file belongs to the user who then tries to write it, so only the missing write bit can
    // refuse the open. Root would get past that bit.
    const std::string path = places_.program + "read-only";
    const std::string seen = RunAsUnprivilegedUser([path] {
        WriteFile(path, kOld, 0444);
        const int fd = ::open(path.c_str(), O_WRONLY);
        // Only EACCES counts as refused. An open that fails for another reason, such as a file
        // that was never created, gives "written" and fails the test as well.
        return fd < 0 && errno == EACCES ? std::string("refused") : std::string("written");
    });
    EXPECT_EQ(seen, "refused");
}

} // namespace
} // namespace sovrell
