// Saving the settings file on Windows in the situations that need an ordinary
// user to show: folders and files this user may not write, symbolic links,
// attributes. Run under Wine, the program runs as an unprivileged user (see
// tests/support/wine_unprivileged.py), so that a folder whose access rules
// refuse new files really refuses them.
#include "FileError.h"
#include "PlatformFile.h"
#include "SituationText.h"
#include "TempFolder.h"
#include "WindowsText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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

// The text with its placeholders filled in; {denied} stands for the system's
// reason for a refused access.
std::string FilledIn(const std::string& text, const Places& places) {
    return testing::Substituted(text, places, {{"{denied}", SystemReason(ERROR_ACCESS_DENIED)}});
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
};

std::string Describe(const std::string& outcome, const std::string& kind, const std::string& file,
                     const std::string& rules, const std::string& programEntries,
                     const std::string& otherEntries) {
    return "outcome: " + outcome + "\nkesp.ini: " + kind + "\nholds: " + file +
           "\naccess rules: " + rules + "\nprogram folder: " + programEntries +
           "\nother folder: " + otherEntries;
}

// Attributes as set by hand. Wine marks every file for backup (Archive), so
// the files here are so marked on Windows too.
constexpr DWORD kHidden = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
constexpr DWORD kReadOnly = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE;

const char* const kNewFile = "\"NEW\\r\\n\", A";
const char* const kOldFile = "\"OLD\\r\\n\", A";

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
    };
    for (const auto& situation : situations) {
        SCOPED_TRACE(situation.name);
        TempFolder folder;
        Places places;
        places.program = folder.PathOf("program") + "\\";
        places.other = folder.PathOf("other") + "\\";
        ASSERT_TRUE(::CreateDirectoryW(WideFromUtf8(places.program).c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW(WideFromUtf8(places.other).c_str(), nullptr));
        situation.arrange(places);
        if (HasFatalFailure()) {
            return;
        }
        const std::string path = places.program + "kesp.ini";
        const std::string rulesBefore = AccessRulesOf(path);
        std::string outcome = "saved";
        try {
            ReplaceFileContents(path, kNew);
        } catch (const FileError& error) {
            outcome = error.what();
        }
        const std::string rulesAfter = AccessRulesOf(path);
        const std::string rules = rulesAfter == rulesBefore
                                      ? std::string("kept")
                                      : "were " + rulesBefore + ", are " + rulesAfter;
        const std::string seen =
            Describe(outcome, KindOf(path), ContentsAndAttributesOf(path), rules,
                     EntriesOf(places.program), EntriesOf(places.other));
        MakeWritableFolder(places.program);
        MakeWritableFolder(places.other);
        for (const auto& name : {places.program + "kesp.ini", places.program + "kesp.ini.new",
                                 places.other + "kesp.ini"}) {
            ::SetFileAttributesW(WideFromUtf8(name).c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        EXPECT_EQ(seen, Describe(FilledIn(situation.outcome, places),
                                 FilledIn(situation.kind, places), situation.file, "kept",
                                 situation.programEntries, situation.otherEntries));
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
