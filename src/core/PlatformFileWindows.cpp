// Windows forms of the file operations.
// Paths are UTF-8 and go to the wide-character system calls.
#include "PlatformFile.h"

#include "FileError.h"
#include "WindowsText.h"

#include <windows.h>

#include <aclapi.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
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
HANDLE OpenSharingPatiently(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                            DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kSharingRetries; ++attempt) {
        handle =
            ::CreateFileW(path.c_str(), access, share, nullptr, disposition, attributes, nullptr);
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
    HANDLE release() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }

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

// The attributes that the saved file takes over from the file it replaces.
// Archive is not among them: the new contents are marked for backup, as
// Windows marks every file that is written.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

struct LocalFreeDeleter {
    void operator()(void* memory) const { ::LocalFree(memory); }
};

// What the file to be replaced has that the new file takes over.
struct ExistingFile {
    DWORD attributes = 0;
    // Its security descriptor with its access rules; none where they may not
    // be read.
    std::unique_ptr<void, LocalFreeDeleter> security;
    PACL accessRules = nullptr;
    bool rulesProtected = false; // not inherited from the folder
};

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring FullPath(const std::wstring& path) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()),
                                                buffer.data(), nullptr);
        if (length == 0) {
            return path;
        }
        if (length < buffer.size()) {
            return std::wstring(buffer.data(), length);
        }
        buffer.resize(length);
    }
}

// The path of an open file as the system resolves it, without the "\\?\"
// that the system puts before it; empty when the system cannot tell.
std::wstring FinalPath(HANDLE file) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            return std::wstring();
        }
        if (length < buffer.size()) {
            std::wstring path(buffer.data(), length);
            if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
                return L"\\\\" + path.substr(8);
            }
            if (path.rfind(L"\\\\?\\", 0) == 0) {
                return path.substr(4);
            }
            return path;
        }
        buffer.resize(length);
    }
}

// The file that the path leads to once symbolic links are followed, so that a
// link stays a link and its target is replaced, in the target's own folder.
// The path itself when it names the file itself or no file yet. A link whose
// target cannot be reached is refused: saving would put a file in its place.
std::string FollowLinks(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    const FileHandle file(
        ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            ThrowFileError("Cannot write file", path, error);
        }
        return path;
    }
    const std::wstring final = FinalPath(file.get());
    if (final.empty() || SamePath(final, FullPath(wide))) {
        return path;
    }
    return Utf8FromWide(final);
}

// The file that is to be replaced must be one this program may write: a
// read-only file, a folder, or a file that another program holds open (after
// a short wait) is refused before anything is written. Returns what the new
// file takes over from it; none when there is no file yet.
std::optional<ExistingFile> CheckFileToReplace(const std::wstring& target,
                                               const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return std::nullopt; // no file yet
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
        return std::nullopt;
    }
    if (::GetFileType(probe.get()) != FILE_TYPE_DISK) {
        ThrowFileError("Cannot write file", path, "Is not a regular file");
    }
    ExistingFile existing;
    existing.attributes = attributes;
    // Read through a handle of its own: one who may write the file need not
    // be allowed to read its access rules.
    const FileHandle rules(::CreateFileW(target.c_str(), READ_CONTROL,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
    PSECURITY_DESCRIPTOR security = nullptr;
    if (rules.get() != INVALID_HANDLE_VALUE &&
        ::GetSecurityInfo(rules.get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                          &existing.accessRules, nullptr, &security) == ERROR_SUCCESS) {
        existing.security.reset(security);
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        existing.rulesProtected = ::GetSecurityDescriptorControl(security, &control, &revision) &&
                                  (control & SE_DACL_PROTECTED) != 0;
    } else {
        existing.accessRules = nullptr;
    }
    return existing;
}

// Writes everything; returns 0 or the error code.
DWORD WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            return ::GetLastError();
        }
        bytes.remove_prefix(written);
    }
    return 0;
}

// The new file takes the old one's attributes, then its access rules: as the
// old file's own, or, where they came from the folder, from the new file's
// folder. Rules that may not be set leave the new file with its folder's.
// Returns 0 or the error code of setting the attributes.
DWORD KeepWhatTheFileHad(HANDLE file, const std::wstring& name, const ExistingFile& existing) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = (existing.attributes & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE;
    if (!::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic)) {
        return ::GetLastError();
    }
    if (existing.accessRules != nullptr) {
        // Named, not through the handle: the handle lets nobody else open the
        // file, and it need not carry the right to change its access rules.
        std::wstring writable = name;
        ::SetNamedSecurityInfoW(writable.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION |
                                    (existing.rulesProtected
                                         ? PROTECTED_DACL_SECURITY_INFORMATION
                                         : UNPROTECTED_DACL_SECURITY_INFORMATION),
                                nullptr, nullptr, existing.accessRules, nullptr);
    }
    return 0;
}

// When the new file beside it may not be made or written but the file itself
// may, the file is written in place: emptied, written and flushed to disk,
// with nobody else able to open it meanwhile. A failure part-way leaves it
// partly written.
void WriteInPlace(const std::wstring& target, const std::string& path, std::string_view bytes) {
    const FileHandle file(OpenSharingPatiently(target, GENERIC_WRITE, 0, OPEN_EXISTING));
    if (file.get() == INVALID_HANDLE_VALUE) {
        ThrowFileError("Cannot write file", path, ::GetLastError());
    }
    DWORD error = ::SetEndOfFile(file.get()) ? 0 : ::GetLastError();
    if (error == 0) {
        error = WriteAll(file.get(), bytes);
    }
    if (error == 0 && !::FlushFileBuffers(file.get())) {
        error = ::GetLastError();
    }
    if (error != 0) {
        ThrowFileError("Cannot write file", path, error);
    }
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

// The steps of a save, and where each may end:
// 1. Symbolic links are followed to the file to replace, which must be one
//    this user may write: a read-only file is refused here.
// 2. "<name>.new" is made anew beside it, with nobody else able to open it
//    while it is written. In use by another copy that is saving: refused.
//    Refused for want of permission (the folder lets this user write the
//    file but not make new ones, or a "<name>.new" is there that may not be
//    written), the existing file is written in place instead (the first
//    fall-back). Any other failure: refused.
// 3. The bytes go to the new file and are flushed; it takes the old file's
//    attributes and access rules. A failure removes it and is reported: the
//    old file is whole.
// 4. The new file takes the old one's place in one rename through its own
//    handle, so that no other copy of the program can touch it in between. A
//    refusal for want of permission (the folder lets new files be made but
//    not renamed or removed) removes it where it may and writes the existing
//    file in place (the second fall-back); any other failure removes it and
//    is reported.
// A copy that died while writing leaves "<name>.new" behind, and the next
// save takes it over.
//
// Why not ReplaceFileW, which keeps the replaced file's attributes, access
// rules and other streams: it opens the new file by name, so the handle that
// keeps other copies out would have to be closed first, and another copy
// starting its save in that moment could empty the new file before it takes
// the old one's place. Here the new file takes the attributes and access
// rules itself, and the rename stays in the hands of the one handle. Other
// streams of the old file are not kept.
void ReplaceFileContents(const std::string& path, std::string_view bytes) {
    const std::string targetPath = FollowLinks(path);
    const std::wstring target = WideFromUtf8(targetPath);
    const std::wstring temp = target + L".new";
    const std::string tempForPath = targetPath + ".new\" for saving \"" + targetPath;
    const std::optional<ExistingFile> existing = CheckFileToReplace(target, targetPath);
    // Another copy that is saving right now holds it; waited for a short while.
    // Made with the attributes it takes over, so that one left behind by a
    // copy that died with it Hidden or System is taken over too.
    const DWORD kept = existing ? existing->attributes & kKeptAttributes : 0;
    FileHandle file(OpenSharingPatiently(temp, GENERIC_WRITE | DELETE, 0, CREATE_ALWAYS,
                                         kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (existing && error == ERROR_ACCESS_DENIED && !IsFolder(temp)) {
            WriteInPlace(target, targetPath, bytes);
            return;
        }
        ThrowFileError("Cannot create file", tempForPath, error);
    }
    DWORD error = WriteAll(file.get(), bytes);
    if (error == 0 && !::FlushFileBuffers(file.get())) {
        error = ::GetLastError();
    }
    if (error == 0 && existing) {
        error = KeepWhatTheFileHad(file.get(), temp, *existing);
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
        if (renaming && existing && error == ERROR_ACCESS_DENIED) {
            // A new file that may be written but not renamed over the old one.
            ::CloseHandle(file.release());
            WriteInPlace(target, targetPath, bytes);
            return;
        }
        if (renaming) {
            ThrowFileError("Cannot rename file", targetPath + ".new\" to \"" + targetPath, error);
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
