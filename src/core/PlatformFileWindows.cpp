// Windows forms of the file operations.
// Paths are UTF-8 and go to the wide-character system calls.
#include "PlatformFile.h"

#include "FileError.h"
#include "SavePatience.h"
#include "WindowsText.h"

#include <windows.h>

#include <aclapi.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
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

// Opens a file, retrying until the save's deadline while another program
// holds it open without sharing it; never waits longer.
HANDLE OpenSharingPatiently(const SaveDeadline& deadline, const std::wstring& path, DWORD access,
                            DWORD share, DWORD disposition,
                            DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    for (;;) {
        const HANDLE handle =
            ::CreateFileW(path.c_str(), access, share, nullptr, disposition, attributes, nullptr);
        const DWORD error = ::GetLastError();
        if (handle != INVALID_HANDLE_VALUE || error != ERROR_SHARING_VIOLATION ||
            deadline.Passed()) {
            ::SetLastError(error);
            return handle;
        }
        deadline.PauseBeforeRetry();
    }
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
// that the system puts before it; empty when the system cannot tell, the
// system's error code then going to *error.
std::wstring FinalPath(HANDLE file, DWORD* error = nullptr) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            if (error != nullptr) {
                *error = ::GetLastError();
            }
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

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The reason given for a name that leads elsewhere where a file of its own
// is to be written.
const char* const kLinkReason = "Is a symbolic link or junction, not a regular file";

// True when the open entry is itself a symbolic link, a junction or another
// reparse point (opened with FILE_FLAG_OPEN_REPARSE_POINT).
bool IsReparsePoint(HANDLE entry) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    return ::GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &tag, sizeof tag) &&
           (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool IsLink(const std::wstring& path) {
    const FileHandle entry(::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                         nullptr));
    return entry.get() != INVALID_HANDLE_VALUE && IsReparsePoint(entry.get());
}

// The folder part of a path, with its separator, and the name after it.
std::size_t NameStart(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? 0 : separator + 1;
}

// True when the open file is not the entry of that name itself but what a
// link of that name leads to. Windows opens the link itself when asked
// (FILE_FLAG_OPEN_REPARSE_POINT); where a system follows it all the same (as
// Wine does), the path the file resolves to tells: a file of the folder's own
// resolves to the folder's resolved path and its name.
bool LeadsElsewhere(HANDLE file, const std::wstring& name) {
    if (IsReparsePoint(file)) {
        return true;
    }
    const std::wstring final = FinalPath(file);
    const std::size_t nameStart = NameStart(name);
    const FileHandle folder(
        ::CreateFileW((nameStart == 0 ? std::wstring(L".") : name.substr(0, nameStart)).c_str(), 0,
                      kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    std::wstring expected =
        folder.get() != INVALID_HANDLE_VALUE ? FinalPath(folder.get()) : std::wstring();
    if (final.empty() || expected.empty()) {
        return false; // cannot tell; the entry itself said it is no link
    }
    if (expected.back() != L'\\') {
        expected.push_back(L'\\');
    }
    return !SamePath(final, expected + name.substr(nameStart));
}

// The file that the path leads to once symbolic links are followed, so that a
// link stays a link and its target is replaced, in the target's own folder.
// The path itself when it names the file itself or no file yet. A link whose
// target cannot be reached, or whose target's path the system cannot give, is
// refused: saving would put a file in its place.
std::string FollowLinks(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    const FileHandle file(::CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            ThrowFileError("Cannot write file", path, error);
        }
        return path;
    }
    DWORD error = 0;
    const std::wstring final = FinalPath(file.get(), &error);
    if (final.empty()) {
        // A plain file on a volume the system names no path for is saved
        // under its own path; a link there could only be replaced by a file.
        if (IsLink(wide)) {
            ThrowFileError("Cannot write file", path,
                           "Is a link whose target's path the system cannot give (" +
                               SystemReason(error) + ")");
        }
        return path;
    }
    if (SamePath(final, FullPath(wide))) {
        return path;
    }
    return Utf8FromWide(final);
}

// The file that is to be replaced must be one this program may write: a
// read-only file, a folder, or a file that another program holds open (until
// the save's deadline) is refused before anything is written. Returns what
// the new file takes over from it; none when there is no file yet.
std::optional<ExistingFile> CheckFileToReplace(const SaveDeadline& deadline,
                                               const std::wstring& target,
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
    const FileHandle probe(
        OpenSharingPatiently(deadline, target, GENERIC_WRITE, kShareAll, OPEN_EXISTING));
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
    const FileHandle rules(
        ::CreateFileW(target.c_str(), READ_CONTROL, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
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

// Writes everything and flushes it to disk; returns 0 or the error code.
DWORD WriteAndFlush(HANDLE file, std::string_view bytes) {
    const DWORD error = WriteAll(file, bytes);
    if (error == 0 && !::FlushFileBuffers(file)) {
        return ::GetLastError();
    }
    return error;
}

// Marks the open file to go when its handle is closed, where the folder lets
// it go; where it does not, the file stays.
void RemoveOpenFile(HANDLE file) {
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = TRUE;
    ::SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose);
}

// The new file takes the old one's attributes (none but Archive when there is
// no old one), then its access rules: as the old file's own, or, where they
// came from the folder, from the new file's folder. What the file system
// refuses to set is not kept, and the save goes on: the inputs matter more,
// and a refusal here would keep the window from ever closing. The new file
// then has Archive alone, and its folder's access rules.
void KeepWhatTheFileHad(HANDLE file, const std::wstring& name,
                        const std::optional<ExistingFile>& existing) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes =
        ((existing ? existing->attributes : 0) & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE;
    ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
    if (existing && existing->accessRules != nullptr) {
        // Named, not through the handle: the handle lets nobody else open the
        // file, and it need not carry the right to change its access rules.
        std::wstring writable = name;
        ::SetNamedSecurityInfoW(writable.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION |
                                    (existing->rulesProtected
                                         ? PROTECTED_DACL_SECURITY_INFORMATION
                                         : UNPROTECTED_DACL_SECURITY_INFORMATION),
                                nullptr, nullptr, existing->accessRules, nullptr);
    }
}

// Why a file of its own could not be had: what failed, and the system's
// error code or a reason of its own.
struct OwnFileRefusal {
    const char* what = "Cannot create file";
    DWORD error = 0;
    const char* reason = nullptr;
    std::string Reason() const { return reason != nullptr ? reason : SystemReason(error); }
};

// Opens a file of its own to write the new contents to, emptied, with nobody
// else able to open it while it is written: "<name>.new" beside the saved
// file, or the copy that a file written in place keeps. It is opened without
// following a link and without emptying what it finds, so that an entry of
// that name that leads elsewhere (a symbolic link, a junction) is refused
// with its target untouched. Another copy of the program holding it is
// waited for until the deadline. Returns the handle, or INVALID_HANDLE_VALUE
// with why in *refusal.
HANDLE OpenFileOfItsOwn(const SaveDeadline& deadline, const std::wstring& name,
                        OwnFileRefusal* refusal) {
    FileHandle file(OpenSharingPatiently(deadline, name, GENERIC_WRITE | DELETE, 0, OPEN_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT));
    if (file.get() == INVALID_HANDLE_VALUE) {
        refusal->error = ::GetLastError();
        return INVALID_HANDLE_VALUE;
    }
    if (LeadsElsewhere(file.get(), name)) {
        refusal->reason = kLinkReason;
        return INVALID_HANDLE_VALUE;
    }
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
        refusal->reason = "Is not a regular file";
        return INVALID_HANDLE_VALUE;
    }
    if (!::SetEndOfFile(file.get())) {
        refusal->what = "Cannot write file";
        refusal->error = ::GetLastError();
        return INVALID_HANDLE_VALUE;
    }
    return file.release();
}

// Marks the copy that a file written in place keeps to go, when there is one.
void RemoveCopy(HANDLE copy) {
    if (copy != INVALID_HANDLE_VALUE) {
        RemoveOpenFile(copy);
    }
}

// Writes the file in place: emptied, written and flushed to disk, with nobody
// else able to open it meanwhile. `copy`, where there is one, holds the whole
// new contents, written and flushed, all the while: it goes only once the
// file is written and flushed, or when the file cannot be opened and stays
// untouched. A failure part-way leaves the file partly written and the copy
// whole.
void WriteInPlace(const SaveDeadline& deadline, const std::wstring& target, const std::string& path,
                  std::string_view bytes, HANDLE copy) {
    const FileHandle file(OpenSharingPatiently(deadline, target, GENERIC_WRITE, 0, OPEN_EXISTING));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        RemoveCopy(copy);
        ThrowFileError("Cannot write file", path, error);
    }
    DWORD error = ::SetEndOfFile(file.get()) ? 0 : ::GetLastError();
    if (error == 0) {
        error = WriteAndFlush(file.get(), bytes);
    }
    if (error != 0) {
        ThrowFileError("Cannot write file", path, error);
    }
    RemoveCopy(copy);
}

// The characters that a file name may not hold, and "%", which stands before
// the code of one of them in the name of a copy.
bool EscapedInCopyName(wchar_t c) {
    return c < 0x20 || std::wcschr(L"%\\/:*?\"<>|", c) != nullptr;
}

// Where no "<name>.new" may be made or written beside the file, the whole
// copy that a file written in place keeps goes to the user's folder for
// temporary files, named after the file's full path with every character
// that a name may not hold written as "%" and its code in two or four
// hexadecimal digits, then ".new": "C%3A%5CSovrell%5Ckesp.ini.new" is the
// copy of C:\Sovrell\kesp.ini. So every file has a copy of its own, and a
// copy says whose it is. Empty when the system names no such folder.
std::wstring CopyElsewherePath(const std::wstring& target) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = ::GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) {
            return std::wstring();
        }
        if (length < buffer.size()) {
            std::wstring copy(buffer.data(), length);
            for (const wchar_t c : FullPath(target)) {
                if (EscapedInCopyName(c)) {
                    constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
                    copy.push_back(L'%');
                    for (int shift = c < 0x100 ? 4 : 12; shift >= 0; shift -= 4) {
                        copy.push_back(kDigits[(c >> shift) & 0xF]);
                    }
                } else {
                    copy.push_back(c);
                }
            }
            return copy + L".new";
        }
        buffer.resize(length + 1);
    }
}

// The file written in place, a whole copy of the new contents kept in the
// folder for temporary files until it is done. Where none can be made there
// (no such folder, one that refuses it, a name too long, a link in the
// copy's place, a copy that another copy of the program holds past the
// deadline), the file is written in place all the same, without a copy:
// the close must not be refused for want of one.
void WriteInPlaceKeepingACopy(const SaveDeadline& deadline, const std::wstring& target,
                              const std::string& path, std::string_view bytes) {
    const std::wstring copyPath = CopyElsewherePath(target);
    OwnFileRefusal refusal;
    const FileHandle copy(copyPath.empty() ? INVALID_HANDLE_VALUE
                                           : OpenFileOfItsOwn(deadline, copyPath, &refusal));
    if (copy.get() != INVALID_HANDLE_VALUE && WriteAndFlush(copy.get(), bytes) != 0) {
        RemoveOpenFile(copy.get());
        WriteInPlace(deadline, target, path, bytes, INVALID_HANDLE_VALUE);
        return;
    }
    WriteInPlace(deadline, target, path, bytes, copy.get());
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Why a rename over the file failed.
enum class RenameRefusal {
    kHeld,    // another program has the file open: worth waiting for
    kRefused, // "access denied" with no program holding the file: written in place
    kOther,
};

// The cause of an "access denied" at the rename, told by the file itself:
// Windows gives that answer for a file that another program has open (as
// scanners, indexers and sync clients do after every write, whatever they
// share), and for a file or folder whose access rules forbid the rename. A
// handle that shares nothing can be had only while nobody else has the file
// open; where it cannot be had for that, the file is held. Asked once per
// save: it creates nothing, and its answer holds for the rest of the wait.
RenameRefusal WhyDenied(const std::wstring& target) {
    const FileHandle alone(::CreateFileW(target.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (alone.get() != INVALID_HANDLE_VALUE) {
        return RenameRefusal::kRefused; // nobody holds it: no cause found
    }
    const DWORD why = ::GetLastError();
    return why == ERROR_SHARING_VIOLATION ? RenameRefusal::kHeld
           : why == ERROR_ACCESS_DENIED   ? RenameRefusal::kRefused
                                          : RenameRefusal::kOther;
}

// The new file takes the old one's place in one rename through its own
// handle; while another program holds the old one, tried again until the
// deadline. Returns 0, or the error code with its cause in *refusal.
DWORD RenameOver(const SaveDeadline& deadline, HANDLE file, const std::wstring& target,
                 RenameRefusal* refusal) {
    const DWORD nameBytes = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = nameBytes;
    std::memcpy(rename->FileName, target.data(), nameBytes);
    const auto renamed = [&] {
        return ::SetFileInformationByHandle(file, FileRenameInfo, rename,
                                            static_cast<DWORD>(buffer.size()));
    };
    std::optional<RenameRefusal> denied; // the cause of "access denied", once asked
    for (;;) {
        if (renamed()) {
            return 0;
        }
        DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED && !denied) {
            denied = WhyDenied(target);
            // A holder that let go between the refusal and the question.
            if (*denied != RenameRefusal::kHeld) {
                if (renamed()) {
                    return 0;
                }
                error = ::GetLastError();
            }
        }
        *refusal = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION
                       ? RenameRefusal::kHeld
                   : error == ERROR_ACCESS_DENIED ? *denied
                                                  : RenameRefusal::kOther;
        if (*refusal != RenameRefusal::kHeld || deadline.Passed()) {
            return error;
        }
        deadline.PauseBeforeRetry();
    }
}

} // namespace

// The steps of a save, and where each may end. Another program that holds a
// file for a moment (a scanner, an indexer, a sync client, another copy that
// is saving) is waited for until the save's one deadline (SavePatience() in
// all), then reported.
// 1. Symbolic links are followed to the file to replace, which must be one
//    this user may write: a read-only file is refused here, and so is a link
//    whose target's path the system cannot give.
// 2. "<name>.new" is made or taken over beside it, never through a link, with
//    nobody else able to open it while it is written. Refused for want of
//    permission (no "<name>.new" there: the folder takes no new files; one
//    there that this user may not write), the existing file is written in
//    place instead, a whole copy of the new contents kept in the folder for
//    temporary files until it is done where one can be made there (the first
//    fall-back). Any other failure: refused.
// 3. The bytes go to the new file and are flushed; it takes the old file's
//    attributes and access rules where the file system lets it. A failure
//    removes it and is reported: the old file is whole.
// 4. The new file takes the old one's place in one rename through its own
//    handle, so that no other copy of the program can touch it in between. A
//    sharing violation, or an "access denied" while another program has the
//    file open (asked once), is waited for. Any other "access denied" (the
//    folder's or the old file's access rules, or no cause found) writes the
//    existing file in place, the new file staying whole until that is done
//    (the second fall-back); any other failure removes it and is reported.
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
    const SaveDeadline deadline;
    const std::string targetPath = FollowLinks(path);
    const std::wstring target = WideFromUtf8(targetPath);
    const std::wstring temp = target + L".new";
    const std::string tempForPath = targetPath + ".new\" for saving \"" + targetPath;
    const std::optional<ExistingFile> existing = CheckFileToReplace(deadline, target, targetPath);
    OwnFileRefusal notOwn;
    const FileHandle file(OpenFileOfItsOwn(deadline, temp, &notOwn));
    if (file.get() == INVALID_HANDLE_VALUE) {
        // Refused, not held: with no "<name>.new" there the folder takes no
        // new file; with one there, it is one this user may not write.
        if (existing && notOwn.reason == nullptr && notOwn.error == ERROR_ACCESS_DENIED &&
            !IsFolder(temp)) {
            WriteInPlaceKeepingACopy(deadline, target, targetPath, bytes);
            return;
        }
        ThrowFileError(notOwn.what, tempForPath, notOwn.Reason());
    }
    DWORD error = WriteAndFlush(file.get(), bytes);
    if (error != 0) {
        RemoveOpenFile(file.get());
        ThrowFileError("Cannot write file", tempForPath, error);
    }
    KeepWhatTheFileHad(file.get(), temp, existing);
    RenameRefusal refusal = RenameRefusal::kOther;
    error = RenameOver(deadline, file.get(), target, &refusal);
    if (error == 0) {
        return;
    }
    if (refusal == RenameRefusal::kRefused && existing) {
        WriteInPlace(deadline, target, targetPath, bytes, file.get());
        return;
    }
    RemoveOpenFile(file.get());
    ThrowFileError("Cannot rename file", targetPath + ".new\" to \"" + targetPath,
                   refusal == RenameRefusal::kHeld ? ERROR_SHARING_VIOLATION : error);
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
