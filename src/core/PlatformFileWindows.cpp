// Windows forms of the file operations.
// Paths are UTF-8 and go to the wide-character system calls.
#include "PlatformFile.h"

#include "FileError.h"
#include "WindowsText.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace sovrell {

namespace {

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& path,
                                 const std::string& reason) {
    throw FileError(what + " \"" + path + "\". " + reason);
}

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& path, DWORD error) {
    ThrowFileError(what, path, SystemReason(error));
}

// How long a save waits for a file that another program holds open.
constexpr int kSharingRetries = 50;
constexpr DWORD kSharingRetryMilliseconds = 20;

// Opens a file, retrying for a short, bounded time while another program
// holds it open without sharing it; never waits longer.
HANDLE OpenSharingPatiently(const std::wstring& path, DWORD access, DWORD share,
                            DWORD disposition) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kSharingRetries; ++attempt) {
        handle = ::CreateFileW(path.c_str(), access, share, nullptr, disposition,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_SHARING_VIOLATION) {
            break;
        }
        ::Sleep(kSharingRetryMilliseconds);
    }
    return handle;
}

class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

} // namespace

bool DataFileExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string ReadWholeFile(const std::string& path) {
    // Others may read the file while it is loaded, but not write it.
    FileHandle file(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        ThrowFileError("Cannot open file", path, ::GetLastError());
    }
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
        ThrowFileError("Cannot open file", path, "Is not a regular file");
    }
    std::string bytes;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        DWORD count = 0;
        if (!::ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &count,
                        nullptr)) {
            ThrowFileError("Cannot read file", path, ::GetLastError());
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer.data(), count);
    }
    return bytes;
}

namespace {

// The file that is to be replaced must be one this program may write: a
// read-only file, a folder, or a file that another program holds open (after
// a short wait) is refused before anything is written.
void CheckFileToReplace(const std::wstring& target, const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return; // no file yet
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ThrowFileError("Cannot write file", path, "Is a folder, not a regular file");
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        ThrowFileError("Cannot write file", path, ERROR_ACCESS_DENIED);
    }
    const FileHandle probe(OpenSharingPatiently(
        target, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        OPEN_EXISTING));
    if (probe.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            ThrowFileError("Cannot write file", path, error);
        }
    } else if (::GetFileType(probe.get()) != FILE_TYPE_DISK) {
        ThrowFileError("Cannot write file", path, "Is not a regular file");
    }
}

} // namespace

// The new contents go to "<name>.new" beside the file, which nobody else may
// open while it is written; it is then renamed over the file through its own
// handle, so no other copy of the program can touch it in between. A copy
// that died while writing leaves it behind, and the next save takes it over.
void ReplaceFileContents(const std::string& path, std::string_view bytes) {
    const std::wstring target = WideFromUtf8(path);
    const std::wstring temp = target + L".new";
    const std::string tempForPath = path + ".new\" for saving \"" + path;
    CheckFileToReplace(target, path);
    // Another copy that is saving right now holds it; waited for a short while.
    FileHandle file(OpenSharingPatiently(temp, GENERIC_WRITE | DELETE, 0, CREATE_ALWAYS));
    if (file.get() == INVALID_HANDLE_VALUE) {
        ThrowFileError("Cannot create file", tempForPath, ::GetLastError());
    }
    DWORD error = 0;
    while (error == 0 && !bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file.get(), bytes.data(), chunk, &written, nullptr)) {
            error = ::GetLastError();
        }
        bytes.remove_prefix(written);
    }
    if (error == 0 && !::FlushFileBuffers(file.get())) {
        error = ::GetLastError();
    }
    bool renaming = false;
    if (error == 0) {
        renaming = true;
        const DWORD nameBytes = static_cast<DWORD>(target.size() * sizeof(wchar_t));
        std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
        auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        rename->ReplaceIfExists = TRUE;
        rename->RootDirectory = nullptr;
        rename->FileNameLength = nameBytes;
        std::memcpy(rename->FileName, target.data(), nameBytes);
        if (!::SetFileInformationByHandle(file.get(), FileRenameInfo, rename,
                                          static_cast<DWORD>(buffer.size()))) {
            error = ::GetLastError();
        }
    }
    if (error != 0) {
        FILE_DISPOSITION_INFO dispose{};
        dispose.DeleteFile = TRUE;
        ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &dispose, sizeof dispose);
        if (renaming) {
            ThrowFileError("Cannot rename file", path + ".new\" to \"" + path, error);
        }
        ThrowFileError("Cannot write file", tempForPath, error);
    }
}

std::string RunningProgramPath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return std::string();
        }
        if (length < buffer.size()) {
            return Utf8FromWide(std::wstring(buffer.data(), length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace sovrell
