// Saving the settings file on Windows in the situations that need an ordinary
// user to show: folders and files this user may not write, symbolic links,
// attributes, a file that another program holds. Run under Wine, the program
// runs as an unprivileged user (see tests/support/wine_unprivileged.py), so
// that a folder whose access rules refuse new files really refuses them.
//
// What Windows answers and Wine cannot (a link whose target's path the
// system cannot give, a file system that refuses attributes, a disk that
// fills while a file is written in place) is put in place of the system's
// answer: this program is linked with its calls of a few system functions
// wrapped (-Wl,--wrap=__imp_<function>, MinGW's name for the function's entry
// in the import table).
#include "FileError.h"
#include "PlatformFile.h"
#include "SavePatience.h"
#include "SituationText.h"
#include "TempFolder.h"
#include "WindowsText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Where the wrapped calls answer as Windows does in situations Wine cannot
// make.
struct Seams {
    // A link whose target's path the system cannot give (on a volume with no
    // drive letter): GetFinalPathNameByHandleW fails, and every entry reads
    // as a symbolic link, as Windows shows one.
    bool finalPathUnknown = false;
    // A file system that refuses attributes: FileBasicInfo cannot be set.
    bool attributesRefused = false;
    // The disk fills while kesp.ini is written in place: its flush fails.
    bool inPlaceFlushFails = false;
    // The rename over kesp.ini is refused with "access denied" for no cause
    // that the file or its folder shows.
    bool renameDenied = false;
};
Seams seams;

// The files ending in ".new" that the program opens in a way that may create
// them, each once, with whether the call opens a link itself rather than
// what it leads to: Windows follows a link unless told not to
// (FILE_FLAG_OPEN_REPARSE_POINT), so that a link of that name would make or
// empty a file at its target. Wine ignores the flag: only the call can show
// it.
std::vector<std::string> newFilesOpened;

using FinalPathCall = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
using InformationCall = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
using FlushCall = BOOL(WINAPI*)(HANDLE);
using CreateFileCall = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD,
                                       HANDLE);

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

extern "C" {
extern FinalPathCall __real___imp_GetFinalPathNameByHandleW;
extern InformationCall __real___imp_GetFileInformationByHandleEx;
extern InformationCall __real___imp_SetFileInformationByHandle;
extern FlushCall __real___imp_FlushFileBuffers;
extern CreateFileCall __real___imp_CreateFileW;
}

namespace {

DWORD WINAPI FinalPathAsWindows(HANDLE file, LPWSTR path, DWORD size, DWORD flags) {
    if (seams.finalPathUnknown) {
        ::SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    return __real___imp_GetFinalPathNameByHandleW(file, path, size, flags);
}

BOOL WINAPI InformationAsWindows(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information,
                                 DWORD size) {
    if (!__real___imp_GetFileInformationByHandleEx(file, kind, information, size)) {
        return FALSE;
    }
    if (seams.finalPathUnknown && kind == FileAttributeTagInfo) {
        auto* tag = static_cast<FILE_ATTRIBUTE_TAG_INFO*>(information);
        tag->FileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        tag->ReparseTag = IO_REPARSE_TAG_SYMLINK;
    }
    return TRUE;
}

BOOL WINAPI SetInformationAsWindows(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information,
                                    DWORD size) {
    if ((seams.attributesRefused && kind == FileBasicInfo) ||
        (seams.renameDenied && kind == FileRenameInfo)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return __real___imp_SetFileInformationByHandle(file, kind, information, size);
}

BOOL WINAPI FlushAsWindows(HANDLE file) {
    if (seams.inPlaceFlushFails) {
        std::vector<wchar_t> path(32768);
        const DWORD length = __real___imp_GetFinalPathNameByHandleW(
            file, path.data(), static_cast<DWORD>(path.size()), 0);
        if (EndsWith(std::wstring(path.data(), length), L"\\kesp.ini")) {
            ::SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
    }
    return __real___imp_FlushFileBuffers(file);
}

HANDLE WINAPI CreateFileNoted(LPCWSTR name, DWORD access, DWORD share,
                              LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                              HANDLE model) {
    const std::wstring wide = name;
    if (EndsWith(wide, L".new") && disposition != OPEN_EXISTING) {
        const std::string noted =
            std::string(EndsWith(wide, L"\\kesp.ini.new") ? "kesp.ini.new beside it"
                                                          : "the copy elsewhere") +
            ((flags & FILE_FLAG_OPEN_REPARSE_POINT) != 0 ? ": a link itself" : ": through a link");
        if (std::find(newFilesOpened.begin(), newFilesOpened.end(), noted) ==
            newFilesOpened.end()) {
            newFilesOpened.push_back(noted);
        }
    }
    return __real___imp_CreateFileW(name, access, share, security, disposition, flags, model);
}

} // namespace

extern "C" {
FinalPathCall __wrap___imp_GetFinalPathNameByHandleW = &FinalPathAsWindows;
InformationCall __wrap___imp_GetFileInformationByHandleEx = &InformationAsWindows;
InformationCall __wrap___imp_SetFileInformationByHandle = &SetInformationAsWindows;
FlushCall __wrap___imp_FlushFileBuffers = &FlushAsWindows;
CreateFileCall __wrap___imp_CreateFileW = &CreateFileNoted;
}

namespace sovrell {
namespace {

using testing::Escaped;
using testing::ListedNames;
using testing::Places;
using testing::TempFolder;

const std::string kOld = "OLD\r\n";
const std::string kNew = "NEW\r\n";

void WriteFile(const std::string& path, const std::string& bytes) {
    const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

void SetAttributes(const std::string& path, DWORD attributes) {
    ASSERT_TRUE(::SetFileAttributesW(WideFromUtf8(path).c_str(), attributes)) << path;
}

// Access rules given in the system's text form, replacing the inherited ones.
void SetAccessRules(const std::string& path, const wchar_t* rules) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(rules, SDDL_REVISION_1,
                                                                       &descriptor, nullptr));
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    ::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    std::wstring wide = WideFromUtf8(path);
    const DWORD error =
        ::SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, dacl, nullptr);
    ::LocalFree(descriptor);
    ASSERT_EQ(error, static_cast<DWORD>(ERROR_SUCCESS)) << path;
}

// A folder in which nobody may create, rename or remove an entry: denied to
// everyone, which binds its owner too (under Wine it takes the folder's write
// permission away).
void MakeReadOnlyFolder(const std::string& folder) {
    SetAccessRules(folder, L"D:P(D;;0x156;;;WD)(A;;FA;;;WD)");
}

void MakeWritableFolder(const std::string& folder) {
    SetAccessRules(folder, L"D:P(A;;FA;;;WD)");
}

// Wine's own call for the Linux name of a Windows path; none on Windows.
using UnixFileName = char*(CDECL*)(const wchar_t*);
UnixFileName WineUnixFileName() {
    return reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

// A symbolic link at the path to the target. Windows makes it itself; Wine
// accepts the call but makes nothing, so there the link is made by Linux's ln,
// which Wine starts without a way to wait for its end: the link is waited for
// until it leads somewhere, for a bounded time.
void MakeLink(const std::string& target, const std::string& link) {
    const std::wstring wideLink = WideFromUtf8(link);
    ::CreateSymbolicLinkW(wideLink.c_str(), WideFromUtf8(target).c_str(),
                          SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    if (::GetFileAttributesW(wideLink.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return;
    }
    const UnixFileName unixName = WineUnixFileName();
    ASSERT_NE(unixName, nullptr) << "cannot make a symbolic link";
    const std::wstring targetDir = WideFromUtf8(target.substr(0, target.rfind('\\')));
    const std::wstring linkDir = WideFromUtf8(link.substr(0, link.rfind('\\')));
    char* unixTarget = unixName(targetDir.c_str());
    char* unixLinkDir = unixName(linkDir.c_str());
    ASSERT_TRUE(unixTarget != nullptr && unixLinkDir != nullptr);
    std::wstring command = L"/bin/ln -s \"" + WideFromUtf8(unixTarget) +
                           WideFromUtf8(target.substr(target.rfind('\\'))) + L"\" \"" +
                           WideFromUtf8(unixLinkDir) + WideFromUtf8(link.substr(link.rfind('\\'))) +
                           L"\"";
    for (auto& c : command) {
        c = c == L'\\' ? L'/' : c;
    }
    ::HeapFree(::GetProcessHeap(), 0, unixTarget);
    ::HeapFree(::GetProcessHeap(), 0, unixLinkDir);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0,
                                 nullptr, nullptr, &startup, &process));
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (::GetFileAttributesW(wideLink.c_str()) != INVALID_FILE_ATTRIBUTES) {
            return;
        }
        ::Sleep(10);
    }
    FAIL() << "no link made at " << link;
}

std::string FullPathOf(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    std::vector<wchar_t> buffer(32768);
    const DWORD length =
        ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    return Utf8FromWide(std::wstring(buffer.data(), length));
}

// Where the path leads, as the system resolves it: "absent", "file" when it
// is the file itself, else "link to <full path>".
std::string KindOf(const std::string& path) {
    const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "absent";
    }
    std::vector<wchar_t> buffer(32768);
    const DWORD length = ::GetFinalPathNameByHandleW(
        file, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
    ::CloseHandle(file);
    std::wstring final(buffer.data(), length);
    if (final.rfind(L"\\\\?\\", 0) == 0) {
        final.erase(0, 4);
    }
    const std::string resolved = Utf8FromWide(final);
    return ::lstrcmpiW(final.c_str(), WideFromUtf8(FullPathOf(path)).c_str()) == 0
               ? "file"
               : "link to " + resolved;
}

// The file's access rules in the system's text form; empty when it has none
// to read.
std::string AccessRulesOf(const std::string& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(WideFromUtf8(path).c_str(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr,
                                &descriptor) != ERROR_SUCCESS) {
        return std::string();
    }
    LPWSTR text = nullptr;
    ::ConvertSecurityDescriptorToStringSecurityDescriptorW(
        descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr);
    const std::string rules = text != nullptr ? Utf8FromWide(text) : std::string();
    ::LocalFree(text);
    ::LocalFree(descriptor);
    return rules;
}

// The contents and the attributes of the file the path leads to, the
// attributes as the letters R, H, S and A.
std::string ContentsAndAttributesOf(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return "no file";
    }
    std::string letters;
    for (const auto& [bit, letter] : {std::pair<DWORD, char>{FILE_ATTRIBUTE_READONLY, 'R'},
                                      {FILE_ATTRIBUTE_HIDDEN, 'H'},
                                      {FILE_ATTRIBUTE_SYSTEM, 'S'},
                                      {FILE_ATTRIBUTE_ARCHIVE, 'A'}}) {
        if ((attributes & bit) != 0) {
            letters += letter;
        }
    }
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const FileError& error) {
        bytes = error.what();
    }
    return "\"" + Escaped(bytes) + "\", " + (letters.empty() ? "no attributes" : letters);
}

std::string EntriesOf(const std::string& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(WideFromUtf8(folder + "*").c_str(), &found);
    std::vector<std::string> names;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = Utf8FromWide(found.cFileName);
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    return ListedNames(names);
}

// Where a file written in place keeps its whole copy meanwhile, when its
// folder takes no "kesp.ini.new": the folder for temporary files, under the
// full path of the file, its ":" and "\" written as "%3A" and "%5C" (the
// test's paths hold no other character that a name may not).
std::string CopyElsewherePath(const std::string& file) {
    std::vector<wchar_t> folder(MAX_PATH + 1);
    const DWORD length = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    std::string name;
    for (const char c : FullPathOf(file)) {
        name += c == ':' ? "%3A" : c == '\\' ? "%5C" : std::string(1, c);
    }
    return Utf8FromWide(std::wstring(folder.data(), length)) + name + ".new";
}

// What the copy of that file holds that a save left in the folder for
// temporary files, "a link" where a link stands in its place; removed once
// seen.
std::string TakeCopyElsewhere(const std::string& file) {
    const std::string path = CopyElsewherePath(file);
    if (!DataFileExists(path)) {
        return "none";
    }
    if (KindOf(path) != "file") {
        // Removed here too: once its target is gone, Wine shows a link as no
        // file at all, and the removal of the test's folder waits for it.
        ::DeleteFileW(WideFromUtf8(path).c_str());
        return "a link";
    }
    const std::string copy = "\"" + Escaped(ReadWholeFile(path)) + "\"";
    ::DeleteFileW(WideFromUtf8(path).c_str());
    return copy;
}

// The text with its placeholders filled in; {denied}, {in use}, {no path}
// and {disk full} stand for the system's reasons for a refused access, a
// file that another program has open, a path not found and a full disk,
// {program copy} for the name of the copy of the program folder's kesp.ini
// in the folder for temporary files.
std::string FilledIn(const std::string& text, const Places& places) {
    const std::string copy = CopyElsewherePath(places.program + "kesp.ini");
    return testing::Substituted(text, places,
                                {{"{denied}", SystemReason(ERROR_ACCESS_DENIED)},
                                 {"{in use}", SystemReason(ERROR_SHARING_VIOLATION)},
                                 {"{no path}", SystemReason(ERROR_PATH_NOT_FOUND)},
                                 {"{disk full}", SystemReason(ERROR_DISK_FULL)},
                                 {"{program copy}", copy.substr(copy.rfind('\\') + 1)}});
}

// Files held open, sharing nothing, while the save runs, as another copy of
// the program holds the file it writes; closed once the save has ended.
std::vector<HANDLE> heldDuringSave;

void HoldDuringSave(const std::string& path) {
    const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    heldDuringSave.push_back(file);
}

void LetGoAfterSave() {
    for (const HANDLE file : heldDuringSave) {
        ::CloseHandle(file);
    }
    heldDuringSave.clear();
}

// The folder for temporary files that the system names (TMP, then TEMP) set
// to another one, and set back when this ends.
class TemporaryFilesIn {
  public:
    explicit TemporaryFilesIn(const std::string& folder) {
        for (const wchar_t* name : kNames) {
            std::vector<wchar_t> value(32768);
            const DWORD length =
                ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
            previous_.push_back(length == 0 ? std::wstring() : std::wstring(value.data(), length));
            ::SetEnvironmentVariableW(name, WideFromUtf8(folder).c_str());
        }
    }
    TemporaryFilesIn(const TemporaryFilesIn&) = delete;
    TemporaryFilesIn& operator=(const TemporaryFilesIn&) = delete;
    ~TemporaryFilesIn() {
        for (std::size_t i = 0; i < previous_.size(); ++i) {
            ::SetEnvironmentVariableW(kNames[i],
                                      previous_[i].empty() ? nullptr : previous_[i].c_str());
        }
    }

  private:
    static constexpr const wchar_t* kNames[] = {L"TMP", L"TEMP"};
    std::vector<std::wstring> previous_;
};

// A margin for the work around the waits, under Wine on a busy machine.
constexpr auto kSaveMargin = std::chrono::milliseconds(1000);

// Whether a save that had to wait `wait` at most kept to it, with the margin:
// "within its bound", or how long it took.
std::string HowLong(std::chrono::steady_clock::duration took, std::chrono::milliseconds wait) {
    if (took <= wait + kSaveMargin) {
        return "within its bound";
    }
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()) +
           " ms, where it had to wait " + std::to_string(wait.count()) + " ms at most, and " +
           std::to_string(kSaveMargin.count()) + " ms more";
}

// One situation: how it is set up, then what saving must give. In the texts,
// {program} and {other} stand for the two folders, {denied} for the system's
// reason for a refused access.
struct SaveSituation {
    const char* name;
    std::function<void(const Places&)> arrange;
    const char* outcome; // "saved" or the error's message
    const char* kind;    // where kesp.ini leads afterwards
    const char* file;    // the contents and attributes of that file afterwards
    const char* programEntries;
    const char* otherEntries;
    // The contents and attributes of the other folder's kesp.ini, where a
    // link's target must stay untouched; not looked at when none.
    const char* otherFile = nullptr;
    // What the copies of the two folders' files in the folder for temporary
    // files hold afterwards.
    const char* copyElsewhere = "none";
    const char* otherCopyElsewhere = "none";
    Seams seams = {};
    // The folder for temporary files during the save and its arranging;
    // the system's own when none.
    const char* temporaryFiles = nullptr;
};

std::string Describe(const std::string& outcome, const std::string& took, const std::string& kind,
                     const std::string& file, const std::string& rules,
                     const std::string& programEntries, const std::string& otherEntries,
                     const std::string& otherFile, const std::string& copyElsewhere,
                     const std::string& otherCopyElsewhere) {
    return "outcome: " + outcome + "\ntook: " + took + "\nkesp.ini: " + kind + "\nholds: " + file +
           "\naccess rules: " + rules + "\nprogram folder: " + programEntries +
           "\nother folder: " + otherEntries +
           (otherFile.empty() ? std::string() : "\nother kesp.ini holds: " + otherFile) +
           "\ncopy elsewhere: " + copyElsewhere +
           "\nthe other's copy elsewhere: " + otherCopyElsewhere;
}

// Attributes as set by hand. Wine marks every file for backup (Archive), so
// the files here are so marked on Windows too.
constexpr DWORD kHidden = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
constexpr DWORD kReadOnly = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE;

const char* const kNewFile = "\"NEW\\r\\n\", A";
const char* const kOldFile = "\"OLD\\r\\n\", A";

// The paths of the entries in the folder for temporary files.
std::vector<std::string> TemporaryFiles() {
    std::vector<wchar_t> folder(MAX_PATH + 1);
    const DWORD length = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    const std::string path = Utf8FromWide(std::wstring(folder.data(), length));
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(WideFromUtf8(path + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            names.push_back(path + Utf8FromWide(found.cFileName));
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    return names;
}

// A save of that file, in a read-only folder, that fails as the disk fills
// while the file is written in place: the file and its copy in the folder for
// temporary files hold the bytes. Returns the path of the copy, whatever its
// name.
std::string LeaveCopyOf(const std::string& path, const std::string& bytes) {
    const std::vector<std::string> before = TemporaryFiles();
    seams.inPlaceFlushFails = true;
    try {
        ReplaceFileContents(path, bytes);
        ADD_FAILURE() << "saved where the disk is full";
    } catch (const FileError&) {
    }
    seams.inPlaceFlushFails = false;
    for (const auto& name : TemporaryFiles()) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            return name;
        }
    }
    ADD_FAILURE() << "no copy left";
    return std::string();
}

TEST(PlatformFileWindowsSituations, SavingTheSettingsFile) {
    const SaveSituation situations[] = {
        {.name = "a writable file",
         .arrange = [](const Places& p) { WriteFile(p.program + "kesp.ini", kOld); },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile,
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a Hidden and System file stays so",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 SetAttributes(p.program + "kesp.ini", kHidden | FILE_ATTRIBUTE_SYSTEM);
             },
         .outcome = "saved",
         .kind = "file",
         .file = "\"NEW\\r\\n\", HSA",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a Hidden file that everyone may write keeps its access rules",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 SetAccessRules(p.program + "kesp.ini", L"D:P(A;;FA;;;WD)");
                 SetAttributes(p.program + "kesp.ini", kHidden);
             },
         .outcome = "saved",
         .kind = "file",
         .file = "\"NEW\\r\\n\", HA",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a read-only folder: a writable file is written in place",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 MakeReadOnlyFolder(p.program);
             },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile,
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a read-only folder: a Hidden file written in place stays Hidden",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 SetAttributes(p.program + "kesp.ini", kHidden);
                 MakeReadOnlyFolder(p.program);
             },
         .outcome = "saved",
         .kind = "file",
         .file = "\"NEW\\r\\n\", HA",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a read-only folder and no file",
         .arrange = [](const Places& p) { MakeReadOnlyFolder(p.program); },
         .outcome = "Cannot create file \"{program}kesp.ini.new\" for saving "
                    "\"{program}kesp.ini\". {denied}",
         .kind = "absent",
         .file = "no file",
         .programEntries = "[]",
         .otherEntries = "[]"},
        {.name = "a read-only folder and a read-only file",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 SetAttributes(p.program + "kesp.ini", kReadOnly);
                 MakeReadOnlyFolder(p.program);
             },
         .outcome = "Cannot write file \"{program}kesp.ini\". {denied}",
         .kind = "file",
         .file = "\"OLD\\r\\n\", RA",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        {.name = "a read-only folder with a file left by an interrupted save",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 WriteFile(p.program + "kesp.ini.new", "OL");
                 MakeReadOnlyFolder(p.program);
             },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile,
         .programEntries = "[kesp.ini kesp.ini.new]",
         .otherEntries = "[]"},
        {.name = "a read-only kesp.ini.new beside it: written in place",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 WriteFile(p.program + "kesp.ini.new", "theirs");
                 SetAttributes(p.program + "kesp.ini.new", kReadOnly);
             },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile,
         .programEntries = "[kesp.ini kesp.ini.new]",
         .otherEntries = "[]"},
        {.name = "a read-only kesp.ini.new and no file",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini.new", "theirs");
                 SetAttributes(p.program + "kesp.ini.new", kReadOnly);
             },
         .outcome = "Cannot create file \"{program}kesp.ini.new\" for saving "
                    "\"{program}kesp.ini\". {denied}",
         .kind = "absent",
         .file = "no file",
         .programEntries = "[kesp.ini.new]",
         .otherEntries = "[]"},
        {.name = "a link to a Hidden file elsewhere: the link stays, the file stays Hidden",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.other + "kesp.ini", kOld);
                 SetAttributes(p.other + "kesp.ini", kHidden);
                 MakeLink(p.other + "kesp.ini", p.program + "kesp.ini");
             },
         .outcome = "saved",
         .kind = "link to {other}kesp.ini",
         .file = "\"NEW\\r\\n\", HA",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[kesp.ini]"},
        {.name = "a link to a file in a read-only folder: written in place",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.other + "kesp.ini", kOld);
                 MakeLink(p.other + "kesp.ini", p.program + "kesp.ini");
                 MakeReadOnlyFolder(p.other);
             },
         .outcome = "saved",
         .kind = "link to {other}kesp.ini",
         .file = kNewFile,
         .programEntries = "[kesp.ini]",
         .otherEntries = "[kesp.ini]"},
        {.name = "a link to a read-only file",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.other + "kesp.ini", kOld);
                 SetAttributes(p.other + "kesp.ini", kReadOnly);
                 MakeLink(p.other + "kesp.ini", p.program + "kesp.ini");
             },
         .outcome = "Cannot write file \"{other}kesp.ini\". {denied}",
         .kind = "link to {other}kesp.ini",
         .file = "\"OLD\\r\\n\", RA",
         .programEntries = "[kesp.ini]",
         .otherEntries = "[kesp.ini]"},
        // Written in place, a longer file loses its tail.
        {.name = "a read-only folder: a longer file written in place is cut to the new length",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", "OLD AND LONGER\r\n");
                 MakeReadOnlyFolder(p.program);
             },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile,
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]"},
        // Written in place, the new contents stay whole in a copy until the
        // file is: here in the folder for temporary files, the program
        // folder taking no new file.
        {.name = "a read-only folder and the disk full while written in place: a copy is left",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 MakeReadOnlyFolder(p.program);
             },
         .outcome = "Cannot write file \"{program}kesp.ini\". {disk full}",
         .kind = "file",
         .file = kNewFile,
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]",
         .copyElsewhere = "\"NEW\\r\\n\"",
         .seams = {.inPlaceFlushFails = true}},
        // The copy is the program's help, not a condition of the save: where
        // none can be made, the file is written in place all the same.
        {.name = "a read-only folder and no folder for temporary files: written in place",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 MakeReadOnlyFolder(p.program);
             },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile,
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]",
         .temporaryFiles = "{other}missing\\"},
        {.name = "a read-only folder and a read-only folder for temporary files: written in place",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 MakeReadOnlyFolder(p.program);
                 MakeReadOnlyFolder(p.other);
             },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile,
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]",
         .temporaryFiles = "{other}"},
        {.name = "a read-only folder and a link where the copy goes: written in place, the "
                 "link's target untouched",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 WriteFile(p.other + "kesp.ini", "THEIRS\r\n");
                 MakeLink(p.other + "kesp.ini", CopyElsewherePath(p.program + "kesp.ini"));
                 MakeReadOnlyFolder(p.program);
             },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile,
         .programEntries = "[kesp.ini]",
         .otherEntries = "[{program copy} kesp.ini]",
         .otherFile = "\"THEIRS\\r\\n\", A",
         .copyElsewhere = "a link",
         .temporaryFiles = "{other}"},
        // Every file has a copy of its own: another folder's, left by a save
        // that failed there, is neither taken over nor waited for.
        {.name = "a read-only folder and another folder's copy left: that copy untouched",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 WriteFile(p.other + "kesp.ini", kOld);
                 MakeReadOnlyFolder(p.program);
                 MakeReadOnlyFolder(p.other);
                 LeaveCopyOf(p.other + "kesp.ini", "OTHER\r\n");
             },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile,
         .programEntries = "[kesp.ini]",
         .otherEntries = "[kesp.ini]",
         .otherCopyElsewhere = "\"OTHER\\r\\n\""},
        {.name = "a read-only folder and another folder's copy held by its save: not waited for",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 WriteFile(p.other + "kesp.ini", kOld);
                 MakeReadOnlyFolder(p.program);
                 MakeReadOnlyFolder(p.other);
                 HoldDuringSave(LeaveCopyOf(p.other + "kesp.ini", "OTHER\r\n"));
             },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile,
         .programEntries = "[kesp.ini]",
         .otherEntries = "[kesp.ini]",
         .otherCopyElsewhere = "\"OTHER\\r\\n\""},
        // Windows answers "access denied" for causes that the file and its
        // folder do not show; the file is then written in place, at once.
        {.name = "a rename refused for no cause found: written in place",
         .arrange = [](const Places& p) { WriteFile(p.program + "kesp.ini", kOld); },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile,
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]",
         .seams = {.renameDenied = true}},
        {.name = "kesp.ini.new a link to a file elsewhere: refused, that file untouched",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 WriteFile(p.other + "kesp.ini", "THEIRS\r\n");
                 MakeLink(p.other + "kesp.ini", p.program + "kesp.ini.new");
             },
         .outcome = "Cannot create file \"{program}kesp.ini.new\" for saving "
                    "\"{program}kesp.ini\". Is a symbolic link or junction, not a regular file",
         .kind = "file",
         .file = kOldFile,
         .programEntries = "[kesp.ini kesp.ini.new]",
         .otherEntries = "[kesp.ini]",
         .otherFile = "\"THEIRS\\r\\n\", A"},
        {.name = "a link whose target's path the system cannot give: refused, the link stays",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.other + "kesp.ini", kOld);
                 MakeLink(p.other + "kesp.ini", p.program + "kesp.ini");
             },
         .outcome = "Cannot write file \"{program}kesp.ini\". Is a link whose target's path the "
                    "system cannot give ({no path})",
         .kind = "link to {other}kesp.ini",
         .file = kOldFile,
         .programEntries = "[kesp.ini]",
         .otherEntries = "[kesp.ini]",
         .seams = {.finalPathUnknown = true}},
        // The inputs matter more than the attributes: saved without them.
        {.name = "a Hidden file where attributes cannot be set: saved, no longer Hidden",
         .arrange =
             [](const Places& p) {
                 WriteFile(p.program + "kesp.ini", kOld);
                 SetAttributes(p.program + "kesp.ini", kHidden);
             },
         .outcome = "saved",
         .kind = "file",
         .file = kNewFile,
         .programEntries = "[kesp.ini]",
         .otherEntries = "[]",
         .seams = {.attributesRefused = true}},
    };
    for (const auto& situation : situations) {
        SCOPED_TRACE(situation.name);
        TempFolder folder;
        Places places;
        places.program = folder.PathOf("program") + "\\";
        places.other = folder.PathOf("other") + "\\";
        ASSERT_TRUE(::CreateDirectoryW(WideFromUtf8(places.program).c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW(WideFromUtf8(places.other).c_str(), nullptr));
        std::optional<TemporaryFilesIn> temporaryFiles;
        if (situation.temporaryFiles != nullptr) {
            temporaryFiles.emplace(FilledIn(situation.temporaryFiles, places));
        }
        situation.arrange(places);
        if (HasFatalFailure()) {
            LetGoAfterSave();
            MakeWritableFolder(places.program);
            MakeWritableFolder(places.other);
            return;
        }
        const std::string path = places.program + "kesp.ini";
        const std::string rulesBefore = AccessRulesOf(path);
        std::string outcome = "saved";
        seams = situation.seams;
        const auto started = std::chrono::steady_clock::now();
        try {
            ReplaceFileContents(path, kNew);
        } catch (const FileError& error) {
            outcome = error.what();
        }
        // Nothing here is held by another program: no save has to wait.
        const std::string took =
            HowLong(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(0));
        seams = {};
        LetGoAfterSave();
        const std::string rulesAfter = AccessRulesOf(path);
        const std::string rules = rulesAfter == rulesBefore
                                      ? std::string("kept")
                                      : "were " + rulesBefore + ", are " + rulesAfter;
        const std::string programEntries = EntriesOf(places.program);
        const std::string otherEntries = EntriesOf(places.other);
        const std::string otherFile = situation.otherFile != nullptr
                                          ? ContentsAndAttributesOf(places.other + "kesp.ini")
                                          : std::string();
        const std::string copy = TakeCopyElsewhere(path);
        const std::string otherCopy = TakeCopyElsewhere(places.other + "kesp.ini");
        const std::string seen =
            Describe(outcome, took, KindOf(path), ContentsAndAttributesOf(path), rules,
                     programEntries, otherEntries, otherFile, copy, otherCopy);
        MakeWritableFolder(places.program);
        MakeWritableFolder(places.other);
        for (const auto& name : {places.program + "kesp.ini", places.program + "kesp.ini.new",
                                 places.other + "kesp.ini"}) {
            ::SetFileAttributesW(WideFromUtf8(name).c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        EXPECT_EQ(seen, Describe(FilledIn(situation.outcome, places), "within its bound",
                                 FilledIn(situation.kind, places), situation.file, "kept",
                                 situation.programEntries, FilledIn(situation.otherEntries, places),
                                 situation.otherFile != nullptr ? situation.otherFile : "",
                                 situation.copyElsewhere, situation.otherCopyElsewhere));
    }
}

// The save's own files, "kesp.ini.new" beside the file and the copy in the
// folder for temporary files, are never opened through a link: Windows would
// make or empty a file at its target before the link is found. Wine ignores
// the flag that says so, so the calls themselves are looked at.
TEST(PlatformFileWindowsSituations, TheSavesOwnFilesAreNeverOpenedThroughALink) {
    struct Case {
        const char* name;
        bool readOnlyFolder;
        const char* opened;
    };
    const Case cases[] = {
        {"replaced in one step", false, "saved; kesp.ini.new beside it: a link itself"},
        {"written in place in a read-only folder", true,
         "saved; kesp.ini.new beside it: a link itself; the copy elsewhere: a link itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Folder() + "kesp.ini";
        WriteFile(path, kOld);
        if (c.readOnlyFolder) {
            MakeReadOnlyFolder(folder.Folder());
        }
        newFilesOpened.clear();
        std::string seen = "saved";
        try {
            ReplaceFileContents(path, kNew);
        } catch (const FileError& error) {
            seen = error.what();
        }
        for (const auto& opened : newFilesOpened) {
            seen += "; " + opened;
        }
        MakeWritableFolder(folder.Folder());
        TakeCopyElsewhere(path);
        EXPECT_EQ(seen, c.opened);
    }
}

// The file's identity on its volume: a rename puts another file in its
// place, a write in place keeps it.
std::string IdentityOf(const std::string& path) {
    const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known =
        file != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(file, &information);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
    }
    return known ? std::to_string(information.dwVolumeSerialNumber) + ":" +
                       std::to_string(information.nFileIndexHigh) + ":" +
                       std::to_string(information.nFileIndexLow)
                 : std::string("none");
}

// How kesp.ini came out of a save: "replaced in one step" (another file in
// its place), "written in place" (the same file, new contents) or
// "untouched".
std::string HowSaved(const std::string& identityBefore, const std::string& path,
                     const std::string& contentsBefore) {
    if (IdentityOf(path) != identityBefore) {
        return "replaced in one step";
    }
    return ReadWholeFile(path) == contentsBefore ? "untouched" : "written in place";
}

// Shortens how long a save waits, for one test.
class SavePatienceOf {
  public:
    explicit SavePatienceOf(std::chrono::milliseconds patience)
        : previous_(SetSavePatience(patience)) {}
    SavePatienceOf(const SavePatienceOf&) = delete;
    SavePatienceOf& operator=(const SavePatienceOf&) = delete;
    ~SavePatienceOf() { SetSavePatience(previous_); }

  private:
    std::chrono::milliseconds previous_;
};

// Another program holding kesp.ini open, as a virus scanner, a search indexer
// or a sync client does for a moment after every write: for a moment, the
// save waits for it and replaces the file in one step, never in place; for
// longer than the save waits, the save is refused (the window stays open),
// the file and its folder untouched, and the next save, once it is let go,
// replaces it. Sharing modes belong to the open handle, not to the process,
// so the other program's handle is opened here and closed by a thread.
TEST(PlatformFileWindowsSituations, AFileThatAnotherProgramHolds) {
    struct Case {
        const char* name;
        DWORD share;    // what the other program lets others do meanwhile
        bool forLonger; // held for longer than the save waits
        const char* outcome;
        const char* saved; // how kesp.ini came out
        const char* entries;
        bool trialLeftOver = false; // a kesp.ini.trial from elsewhere is in the folder
    };
    const Case cases[] = {
        {"not sharing writes, for a moment", FILE_SHARE_READ, false, "saved",
         "replaced in one step", "[kesp.ini]"},
        {"not sharing removal, for a moment", FILE_SHARE_READ | FILE_SHARE_WRITE, false, "saved",
         "replaced in one step", "[kesp.ini]"},
        {"sharing everything, for a moment", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
         false, "saved", "replaced in one step", "[kesp.ini]"},
        {"not sharing writes, for longer", FILE_SHARE_READ, true,
         "Cannot write file \"{program}kesp.ini\". {in use}", "untouched", "[kesp.ini]"},
        {"not sharing removal, for longer", FILE_SHARE_READ | FILE_SHARE_WRITE, true,
         "Cannot rename file \"{program}kesp.ini.new\" to \"{program}kesp.ini\". {in use}",
         "untouched", "[kesp.ini]"},
        {"sharing everything, for longer", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
         true, "Cannot rename file \"{program}kesp.ini.new\" to \"{program}kesp.ini\". {in use}",
         "untouched", "[kesp.ini]"},
        // The save makes no entry of its own to find the cause: a name that
        // another program left in the folder is no hindrance.
        {"sharing everything, for a moment, a kesp.ini.trial beside it",
         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, false, "saved",
         "replaced in one step", "[kesp.ini kesp.ini.trial]", true},
    };
    // A moment is well within what the save waits; longer is past it.
    constexpr auto kMoment = std::chrono::milliseconds(300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SavePatienceOf patience(c.forLonger ? std::chrono::milliseconds(150)
                                                  : kDefaultSavePatience);
        TempFolder folder;
        Places places;
        places.program = folder.Folder();
        const std::string path = places.program + "kesp.ini";
        WriteFile(path, kOld);
        if (c.trialLeftOver) {
            WriteFile(places.program + "kesp.ini.trial", "");
        }
        const std::string identity = IdentityOf(path);
        const HANDLE held = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, c.share,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        std::thread letGo;
        if (!c.forLonger) {
            letGo = std::thread([held, kMoment] {
                std::this_thread::sleep_for(kMoment);
                ::CloseHandle(held);
            });
        }
        std::string outcome = "saved";
        const auto started = std::chrono::steady_clock::now();
        try {
            ReplaceFileContents(path, kNew);
        } catch (const FileError& error) {
            outcome = error.what();
        }
        // Waited for no longer than the file was held, nor than the patience.
        const std::string took = HowLong(std::chrono::steady_clock::now() - started,
                                         c.forLonger ? SavePatience() : kMoment);
        if (letGo.joinable()) {
            letGo.join();
        } else {
            ::CloseHandle(held);
        }
        const std::string how = HowSaved(identity, path, kOld);
        const std::string entries = EntriesOf(places.program);
        const std::string identityBetween = IdentityOf(path);
        std::string next = "saved";
        try {
            ReplaceFileContents(path, "NEXT\r\n");
        } catch (const FileError& error) {
            next = error.what();
        }
        const std::string nextHow =
            IdentityOf(path) != identityBetween ? "replaced in one step" : "not replaced";
        EXPECT_EQ("outcome: " + outcome + "\ntook: " + took + "\nkesp.ini: " + how + "\nentries: " +
                      entries + "\nthe next save: " + next + ", " + nextHow + ", holding \"" +
                      Escaped(ReadWholeFile(path)) + "\"\nentries: " + EntriesOf(places.program),
                  "outcome: " + FilledIn(c.outcome, places) +
                      "\ntook: within its bound\nkesp.ini: " + c.saved + "\nentries: " + c.entries +
                      "\nthe next save: saved, replaced in one step, holding \"NEXT\\r\\n\""
                      "\nentries: " +
                      c.entries);
    }
}

// The tests above are only as good as the refusals they meet: run with the
// rights of an administrator (or of root under Wine), nothing is refused.
TEST(PlatformFileWindowsSituations, AReadOnlyFolderRefusesNewFiles) {
    TempFolder folder;
    const std::string inner = folder.PathOf("inner") + "\\";
    ASSERT_TRUE(::CreateDirectoryW(WideFromUtf8(inner).c_str(), nullptr));
    MakeReadOnlyFolder(inner);
    const HANDLE file = ::CreateFileW(WideFromUtf8(inner + "probe").c_str(), GENERIC_WRITE, 0,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = ::GetLastError();
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
        ::DeleteFileW(WideFromUtf8(inner + "probe").c_str());
    }
    MakeWritableFolder(inner);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE) << "this user may create files in a read-only folder";
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

} // namespace
} // namespace sovrell
