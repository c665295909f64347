// POSIX forms of the file operations.
#include "PlatformFile.h"

#include "DString.h"
#include "FileError.h"
#include "SavePatience.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sovrell {

namespace {

// Symbolic links followed before a path counts as a loop, as the system does.
constexpr int kMaxLinksFollowed = 40;

// How often the new file beside the saved one is opened again when another
// copy of the program renamed it into place while this one waited for its
// lock. Each round is a save of that copy completed; this many in a row and
// the file counts as in use.
constexpr int kSiblingOpenAttempts = 100;

std::string SystemReason(int error) {
    return std::strerror(error);
}

// The reason given for an entry that is not a regular file.
std::string NotARegularFileReason(mode_t mode) {
    if (S_ISDIR(mode)) {
        return SystemReason(EISDIR);
    }
    if (S_ISFIFO(mode)) {
        return "Is a named pipe, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "Is a socket, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "Is a device, not a regular file";
    }
    if (S_ISLNK(mode)) {
        return "Is a symbolic link, not a regular file";
    }
    return "Is not a regular file";
}

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& path,
                                 const std::string& reason) {
    throw FileError(what + " \"" + path + "\". " + reason);
}

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& path, int error) {
    ThrowFileError(what, path, SystemReason(error));
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

// Writes everything, retrying short writes; returns 0 or the error code.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

bool EntryExists(const std::string& path) {
    struct stat info = {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsPermissionError(int error) {
    return error == EACCES || error == EPERM;
}

// The path with its folder written out as the system resolves it, so that a
// link's target "../other/kesp.ini" is named in messages as the file it is.
std::string WithRealFolder(const std::string& path) {
    const std::string folder = ExtractFolderPart(path);
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (real == nullptr) {
        return path;
    }
    std::string resolved(real);
    std::free(real);
    if (resolved.back() != '/') {
        resolved.push_back('/');
    }
    return resolved + path.substr(folder.size());
}

// The file that the path names once symbolic links are followed, so that a
// link to a file elsewhere stays a link and its target is what gets replaced.
// A relative link is read from the link's own folder; a dangling link names
// the file that saving creates.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        struct stat info = {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size) + 256);
        const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) {
            ThrowFileError("Cannot write file", current, length < 0 ? errno : ENAMETOOLONG);
        }
        std::string target(buffer.data(), static_cast<std::size_t>(length));
        current =
            !target.empty() && target.front() == '/' ? target : ExtractFolderPart(current) + target;
        current = WithRealFolder(current);
    }
    ThrowFileError("Cannot write file", path, ELOOP);
}

struct ExistingFile {
    FileDescriptor fd;
    struct stat info = {};
};

// The file that is to be replaced, opened for writing without blocking, so
// that one this user may not write (read-only, on a read-only file system) is
// refused before anything is written; none when there is no such file yet.
std::optional<ExistingFile> OpenFileToReplace(const std::string& path) {
    ExistingFile existing;
    if (::stat(path.c_str(), &existing.info) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        ThrowFileError("Cannot write file", path, errno);
    }
    if (!S_ISREG(existing.info.st_mode)) {
        ThrowFileError("Cannot write file", path, NotARegularFileReason(existing.info.st_mode));
    }
    existing.fd =
        FileDescriptor(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (existing.fd.get() < 0) {
        ThrowFileError("Cannot write file", path, errno);
    }
    if (::fstat(existing.fd.get(), &existing.info) != 0) {
        ThrowFileError("Cannot write file", path, errno);
    }
    if (!S_ISREG(existing.info.st_mode)) {
        ThrowFileError("Cannot write file", path, NotARegularFileReason(existing.info.st_mode));
    }
    return existing;
}

// Takes the file's exclusive lock without ever waiting for it past the
// save's deadline: retried until then, then reported. Returns 0 or the error
// code.
int LockWithoutHanging(int fd, const SaveDeadline& deadline) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return 0;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK || deadline.Passed()) {
            return errno;
        }
        deadline.PauseBeforeRetry();
    }
}

std::string LockFailureReason(int error) {
    return error == EWOULDBLOCK ? std::string("It is in use by another program")
                                : SystemReason(error);
}

struct SiblingResult {
    FileDescriptor fd;
    int error = 0;
    bool locking = false; // the error came from taking the lock
};

// Opens "<name>.new" beside the file, locked and emptied. The lock keeps two
// copies of the program from writing it at once; a copy that died while
// writing leaves it behind, and the next save takes it over, so at most one
// such file is ever left. Only a regular file is taken over.
SiblingResult OpenLockedSibling(const SaveDeadline& deadline, const std::string& siblingPath,
                                const std::string& forPath) {
    const std::string what = "\" for saving \"" + forPath;
    for (int attempt = 0; attempt < kSiblingOpenAttempts; ++attempt) {
        struct stat named = {};
        if (::lstat(siblingPath.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
            ThrowFileError("Cannot create file", siblingPath + what,
                           NotARegularFileReason(named.st_mode));
        }
        SiblingResult result;
        result.fd = FileDescriptor(
            ::open(siblingPath.c_str(),
                   O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
        if (result.fd.get() < 0) {
            result.error = errno;
            return result;
        }
        struct stat opened = {};
        if (::fstat(result.fd.get(), &opened) != 0) {
            ThrowFileError("Cannot create file", siblingPath + what, errno);
        }
        if (!S_ISREG(opened.st_mode)) {
            ThrowFileError("Cannot create file", siblingPath + what,
                           NotARegularFileReason(opened.st_mode));
        }
        result.error = LockWithoutHanging(result.fd.get(), deadline);
        if (result.error != 0) {
            result.locking = true;
            return result;
        }
        // Another copy may have renamed the file into place while this one waited.
        if (::stat(siblingPath.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            if (::ftruncate(result.fd.get(), 0) != 0) {
                result.error = errno;
            }
            return result;
        }
    }
    SiblingResult busy;
    busy.error = EWOULDBLOCK;
    busy.locking = true;
    return busy;
}

// The new file takes the old one's permission bits, and its owner and group
// where this process may set them.
void KeepOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Not ours to give away: the new file keeps this user as its owner.
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        // Only the owner may, and the new file is ours: cannot fail in practice.
    }
}

// When the folder may not be written but the file may, the file is written in
// place: emptied, written and flushed to disk. A failure part-way leaves it
// partly written.
void WriteInPlace(const SaveDeadline& deadline, const std::string& path,
                  const ExistingFile& existing, std::string_view bytes) {
    const int lockError = LockWithoutHanging(existing.fd.get(), deadline);
    if (lockError != 0) {
        ThrowFileError("Cannot lock file", path, LockFailureReason(lockError));
    }
    int error = ::ftruncate(existing.fd.get(), 0) == 0 ? 0 : errno;
    if (error == 0) {
        error = WriteAll(existing.fd.get(), bytes);
    }
    if (error == 0 && ::fsync(existing.fd.get()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ThrowFileError("Cannot write file", path, error);
    }
}

} // namespace

bool DataFileExists(const std::string& path) {
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string ReadWholeFile(const std::string& path) {
    // A named pipe or a device is refused before it is opened, and it is opened
    // without blocking, in case it has taken the file's place in between.
    struct stat info = {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        ThrowFileError("Cannot open file", path, NotARegularFileReason(info.st_mode));
    }
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        ThrowFileError("Cannot open file", path, errno);
    }
    if (::fstat(file.get(), &info) != 0) {
        ThrowFileError("Cannot open file", path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        ThrowFileError("Cannot open file", path, NotARegularFileReason(info.st_mode));
    }
    std::string bytes;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowFileError("Cannot read file", path, errno);
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
    }
    return bytes;
}

// The steps of a save, and where each may end:
// 1. The links are followed to the file to replace, which is opened for
//    writing if it exists: one that may not be written is refused here.
// 2. "<name>.new" is opened beside it, locked and emptied. In use by another
//    copy: waited for until the save's one deadline, then refused as in use.
//    Where the folder may not be written and no such file is there, the
//    existing file is written in place instead (the first fall-back). Any
//    other failure: refused.
// 3. The bytes go to the new file and are flushed. A failure removes the new
//    file and is reported: the old file is whole.
// 4. The new file takes the old one's place in one rename, still locked. A
//    refusal for want of permission (the new file was left by a save from
//    before the folder became read-only) writes the existing file in place
//    (the second fall-back), the new file keeping the whole contents until
//    then; any other failure is reported. The new file is removed where the
//    folder allows it: in a read-only folder it stays.
// 5. The folder is flushed so that the rename lasts too; a failure there goes
//    unreported, the new contents being in place already.
void ReplaceFileContents(const std::string& path, std::string_view bytes) {
    // One deadline for every wait of the save, so that it never waits longer
    // in all than SavePatience().
    const SaveDeadline deadline;
    const std::string target = FollowLinks(path);
    const std::optional<ExistingFile> existing = OpenFileToReplace(target);
    const std::string siblingPath = target + ".new";
    // Messages about the sibling name both: Cannot ... "<sibling>" for saving "<file>".
    const std::string forTarget = "\" for saving \"" + target;

    SiblingResult sibling = OpenLockedSibling(deadline, siblingPath, target);
    if (sibling.error != 0) {
        if (sibling.locking) {
            ThrowFileError("Cannot lock file", siblingPath + forTarget,
                           LockFailureReason(sibling.error));
        }
        if (existing && IsPermissionError(sibling.error) && !EntryExists(siblingPath)) {
            WriteInPlace(deadline, target, *existing, bytes);
            return;
        }
        ThrowFileError("Cannot create file", siblingPath + forTarget, sibling.error);
    }
    const int fd = sibling.fd.get();
    if (existing) {
        KeepOwnerAndMode(fd, existing->info);
    }
    int error = WriteAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(siblingPath.c_str());
        ThrowFileError("Cannot write file", siblingPath + forTarget, error);
    }
    // Renamed while still locked, so that no other copy can empty it first.
    if (::rename(siblingPath.c_str(), target.c_str()) != 0) {
        error = errno;
        if (existing && IsPermissionError(error)) {
            // A sibling left from before the folder became read-only. It holds
            // the whole new contents until the file is written in place, and
            // stays where the folder does not let it be removed.
            WriteInPlace(deadline, target, *existing, bytes);
            ::unlink(siblingPath.c_str());
            return;
        }
        ::unlink(siblingPath.c_str());
        ThrowFileError("Cannot rename file", siblingPath + "\" to \"" + target, error);
    }
    // Make the rename itself durable; the new contents are already in place.
    const std::string folder = ExtractFolderPart(target);
    FileDescriptor folderFd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0) {
        ::fsync(folderFd.get());
    }
}

std::string RunningProgramPath() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return std::string();
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace sovrell
