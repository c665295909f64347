// The Windows forms of the file rules: the sharing that loading and saving
// ask for, the atomic replacement, and paths beyond ASCII.
#include "PlatformFile.h"

#include "DString.h"
#include "FileError.h"
#include "SavePatience.h"
#include "TempFolder.h"
#include "WindowsText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sovrell {
namespace {

using testing::TempFolder;

// Another program's open handle on the file, with the access and sharing given.
class OtherProgramsHandle {
  public:
    OtherProgramsHandle(const std::string& path, DWORD access, DWORD share)
        : handle_(::CreateFileW(WideFromUtf8(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    OtherProgramsHandle(const OtherProgramsHandle&) = delete;
    OtherProgramsHandle& operator=(const OtherProgramsHandle&) = delete;
    ~OtherProgramsHandle() { ::CloseHandle(handle_); }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

// A save that another program keeps waiting gives up within its patience,
// and a margin for the work around the waits under Wine on a busy machine.
constexpr auto kSaveMargin = std::chrono::milliseconds(1000);

// Saves, and tells whether the save kept to that bound; its error, if any,
// goes to *message.
bool SavedWithinPatience(const std::string& path, const std::string& bytes, std::string* message) {
    const auto started = std::chrono::steady_clock::now();
    try {
        ReplaceFileContents(path, bytes);
    } catch (const FileError& error) {
        *message = error.what();
    }
    return std::chrono::steady_clock::now() - started <= SavePatience() + kSaveMargin;
}

TEST(PlatformFileWindows, AFileOpenForWritingElsewhereCannotBeLoaded) {
    TempFolder folder;
    const auto path = folder.PathOf("kesp.txt");
    folder.Write("kesp.txt", "Bow,30\r\n");
    {
        OtherProgramsHandle writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(writer.IsOpen());
        try {
            ReadWholeFile(path);
            FAIL() << "no error";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
    OtherProgramsHandle reader(path, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(ReadWholeFile(path), "Bow,30\r\n");
}

TEST(PlatformFileWindows, AFileHeldOpenElsewhereIsNotReplacedAndNothingIsLeft) {
    TempFolder folder;
    const auto path = folder.PathOf("kesp.ini");
    folder.Write("kesp.ini", "old");
    {
        OtherProgramsHandle holder(path, GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(holder.IsOpen());
        std::string message;
        EXPECT_TRUE(SavedWithinPatience(path, "new", &message));
        EXPECT_NE(message, "");
    }
    EXPECT_EQ(folder.Read("kesp.ini"), "old");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kesp.ini"});
    ReplaceFileContents(path, "new");
    EXPECT_EQ(folder.Read("kesp.ini"), "new");
}

// Saving where the file cannot be replaced: the error names the file that
// failed and the system's reason; kesp.ini keeps its contents and nothing of
// the save is left behind.
TEST(PlatformFileWindows, SavingWhereTheFileCannotBeReplaced) {
    struct Situation {
        const char* name;
        // Sets the situation up; what it returns is held until the save ends.
        std::function<std::unique_ptr<OtherProgramsHandle>(const TempFolder&)> arrange;
        const char* failingFile;
        std::string reason;
        std::vector<std::string> entries;
    };
    const Situation situations[] = {
        {"a read-only file",
         [](const TempFolder& folder) {
             ::SetFileAttributesW(WideFromUtf8(folder.PathOf("kesp.ini")).c_str(),
                                  FILE_ATTRIBUTE_READONLY);
             return nullptr;
         },
         "kesp.ini",
         SystemReason(ERROR_ACCESS_DENIED),
         {"kesp.ini"}},
        {"the file held open by another program",
         [](const TempFolder& folder) {
             return std::make_unique<OtherProgramsHandle>(folder.PathOf("kesp.ini"), GENERIC_READ,
                                                          FILE_SHARE_READ);
         },
         "kesp.ini",
         SystemReason(ERROR_SHARING_VIOLATION),
         {"kesp.ini"}},
        {"another copy saving at the same moment",
         [](const TempFolder& folder) {
             folder.Write("kesp.ini.new", "");
             return std::make_unique<OtherProgramsHandle>(folder.PathOf("kesp.ini.new"),
                                                          GENERIC_WRITE, 0);
         },
         "kesp.ini.new",
         SystemReason(ERROR_SHARING_VIOLATION),
         {"kesp.ini", "kesp.ini.new"}},
        {"a folder beside it",
         [](const TempFolder& folder) {
             ::CreateDirectoryW(WideFromUtf8(folder.PathOf("kesp.ini.new")).c_str(), nullptr);
             return nullptr;
         },
         "kesp.ini.new",
         SystemReason(ERROR_ACCESS_DENIED),
         {"kesp.ini", "kesp.ini.new"}},
    };
    for (const auto& situation : situations) {
        SCOPED_TRACE(situation.name);
        TempFolder folder;
        const auto path = folder.PathOf("kesp.ini");
        folder.Write("kesp.ini", "old");
        std::string message = "no error";
        {
            const auto held = situation.arrange(folder);
            EXPECT_TRUE(SavedWithinPatience(path, "new", &message));
        }
        const std::string failing = folder.PathOf(situation.failingFile);
        EXPECT_EQ(message.substr(0, message.find('"')),
                  failing == path ? "Cannot write file " : "Cannot create file ");
        EXPECT_NE(message.find("\"" + failing + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(situation.reason), std::string::npos) << message;
        EXPECT_EQ(folder.Read("kesp.ini"), "old");
        EXPECT_EQ(folder.Entries(), situation.entries);
        ::SetFileAttributesW(WideFromUtf8(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        ::RemoveDirectoryW(WideFromUtf8(folder.PathOf("kesp.ini.new")).c_str());
    }
}

// The text helpers, against code points written out by hand.
TEST(PlatformFileWindows, TextGoesBetweenUtf8AndUtf16) {
    const std::pair<std::string, std::wstring> cases[] = {
        {"", L""},
        {"kesp.ini", L"kesp.ini"},
        {"\xE5\xBC\x93", L"\x5F13"},
        {"\xF0\x9F\x8F\xB9", L"\xD83C\xDFF9"},
    };
    for (const auto& [utf8, wide] : cases) {
        EXPECT_EQ(WideFromUtf8(utf8), wide) << utf8;
        EXPECT_EQ(Utf8FromWide(wide), utf8) << utf8;
    }
    EXPECT_EQ(WideFromCodePage("\x82\xA0", 932), L"\x3042");

    const std::string reason = SystemReason(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(reason.empty());
    // It ends a message that adds its own full stop.
    EXPECT_EQ(std::string_view(".\r\n").find(reason.back()), std::string_view::npos) << reason;
}

TEST(PlatformFileWindows, PathsBeyondAsciiAreUtf8) {
    TempFolder folder;
    const std::string named = folder.Folder() + "\xE5\xBC\x93";
    ASSERT_TRUE(::CreateDirectoryW(WideFromUtf8(named).c_str(), nullptr));
    const std::string path = AddTrailingDelimiter(named) + "kesp.ini";
    ReplaceFileContents(path, "LASTSELECT=\r\n");
    EXPECT_TRUE(DataFileExists(path));
    EXPECT_FALSE(DataFileExists(named));
    EXPECT_EQ(ReadWholeFile(path), "LASTSELECT=\r\n");
    ::DeleteFileW(WideFromUtf8(path).c_str());
    ::RemoveDirectoryW(WideFromUtf8(named).c_str());
}

TEST(PlatformFileWindows, TheProgramPathComesFromTheSystem) {
    const std::string path = RunningProgramPath();
    ASSERT_GT(path.size(), 3u);
    EXPECT_EQ(path[1], ':');
    EXPECT_EQ(path.substr(path.size() - 4), ".exe");
    EXPECT_EQ(GetAppFolder(), path.substr(0, path.find_last_of('\\') + 1));
}

} // namespace
} // namespace sovrell
