// POSIX forms of the file operations.
#include "PlatformFile.h"

#include "FileError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sovrell {

namespace {

std::string SystemReason(int error) {
    return std::strerror(error);
}

[[noreturn]] void ThrowFileError(const char* what, const std::string& path, int error) {
    throw FileError(std::string(what) + " \"" + path + "\". " + SystemReason(error));
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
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

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Opens "<name>.new" beside the file, locked and emptied. The lock keeps two
// copies of the program from writing it at once; a copy that died while
// writing leaves it behind, and the next save takes it over, so at most one
// such file is ever left.
int OpenLockedSibling(const std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            return -1;
        }
        int error = 0;
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error = errno;
                break;
            }
        }
        // Another copy may have renamed the file into place while this one waited.
        struct stat opened {};
        struct stat named {};
        if (error == 0 && ::fstat(fd, &opened) == 0 && ::stat(tempPath.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            if (::ftruncate(fd, 0) == 0) {
                return fd;
            }
            error = errno;
        }
        ::close(fd);
        if (error != 0) {
            errno = error;
            return -1;
        }
    }
    errno = EBUSY;
    return -1;
}

} // namespace

bool DataFileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string ReadWholeFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        ThrowFileError("Cannot open file", path, errno);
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

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
    const std::string tempPath = path + ".new";
    FileDescriptor file(OpenLockedSibling(tempPath));
    if (file.get() < 0) {
        ThrowFileError("Cannot create file", path, errno);
    }
    int error = WriteAll(file.get(), bytes);
    if (error == 0 && ::fsync(file.get()) != 0) {
        error = errno;
    }
    // Renamed while still locked, so that no other copy can empty it first.
    if (error == 0 && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(tempPath.c_str());
        ThrowFileError("Cannot write file", path, error);
    }
    // Make the rename itself durable; the new contents are already in place.
    FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) {
        ::fsync(folder.get());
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
