// The main window's frame as Windows itself sees it, on Qt's windows platform
// (under Wine on a private X display): a fixed dialog frame with the window
// menu and a close button only, no icon for the title bar, the frame centred
// on the screen; the program file carries the icon for the task bar.
#include "TempFolder.h"
#include "Unit1.h"

#include <QTest>

#include <windows.h>

#include <vector>

namespace {

HWND HandleOf(QWidget& window) {
    return reinterpret_cast<HWND>(window.winId());
}

// The windows of this process that the taskbar lists: visible, owned by no
// other window, and no tool windows.
std::vector<HWND> TaskbarWindows() {
    std::vector<HWND> found;
    ::EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            const auto extended = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
            if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) &&
                ::GetWindow(window, GW_OWNER) == nullptr && !(extended & WS_EX_TOOLWINDOW)) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

class WindowFrameTest : public QObject {
    Q_OBJECT

  private slots:
    void theFrameIsAFixedDialogFrameWithTheWindowMenuAndCloseButtonOnly() {
        const sovrell::testing::TempFolder folder;
        TForm1 form(folder.Folder());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const HWND window = HandleOf(form);

        const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
        const auto extended = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
        QCOMPARE(style & WS_CAPTION, DWORD{WS_CAPTION});
        QVERIFY(style & WS_SYSMENU);
        QCOMPARE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), DWORD{0});
        QVERIFY(extended & WS_EX_DLGMODALFRAME);
        QCOMPARE(extended & (WS_EX_TOOLWINDOW | WS_EX_CONTEXTHELP), DWORD{0});

        // The window menu offers to close the window; sizing, minimising and
        // maximising follow from the styles above, which leave them out.
        const HMENU menu = ::GetSystemMenu(window, FALSE);
        QVERIFY(menu != nullptr);
        QCOMPARE(::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), 0u);
    }

    // A dialog frame shows the window's own icon or its class's in the title
    // bar: neither may be there.
    void theTitleBarHasNoIconToShow() {
        const sovrell::testing::TempFolder folder;
        TForm1 form(folder.Folder());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const HWND window = HandleOf(form);
        for (const WPARAM kind : {ICON_SMALL, ICON_BIG}) {
            QCOMPARE(::SendMessageW(window, WM_GETICON, kind, 0), LRESULT{0});
        }
        for (const int kind : {GCLP_HICON, GCLP_HICONSM}) {
            QCOMPARE(::GetClassLongPtrW(window, kind), ULONG_PTR{0});
        }
    }

    // left = (screen width - window width) / 2, top likewise, with the frame.
    void theFrameStandsInTheMiddleOfTheScreen() {
        const sovrell::testing::TempFolder folder;
        TForm1 form(folder.Folder());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        RECT frame{};
        QVERIFY(::GetWindowRect(HandleOf(form), &frame));
        RECT client{};
        QVERIFY(::GetClientRect(HandleOf(form), &client));
        QVERIFY(frame.bottom - frame.top > client.bottom);
        QCOMPARE(frame.left, (::GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2);
        QCOMPARE(frame.top, (::GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2);
    }

    // The taskbar entry is the main window's own, with its caption; no hidden
    // window of the program's stands in for it.
    void theTaskbarEntryIsTheWindowWithItsCaption() {
        const sovrell::testing::TempFolder folder;
        TForm1 form(folder.Folder());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const std::vector<HWND> listed = TaskbarWindows();
        QVERIFY(listed == std::vector<HWND>{HandleOf(form)});
        wchar_t title[64] = {};
        QVERIFY(::GetWindowTextW(HandleOf(form), title, 64) > 0);
        QCOMPARE(QString::fromWCharArray(title), QStringLiteral("Sovrell"));
    }

    // The task bar and the window switcher take the icon from the program file.
    void theProgramFileCarriesTheIcon() {
        const QByteArray program = qgetenv("SOVRELL_KESP_EXE");
        QVERIFY2(!program.isEmpty(), "SOVRELL_KESP_EXE names no program");
        const HMODULE module = ::LoadLibraryExW(
            reinterpret_cast<const wchar_t*>(QString::fromLocal8Bit(program).utf16()), nullptr,
            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        QVERIFY(module != nullptr);
        const bool found = ::FindResourceW(module, L"IDI_ICON1", MAKEINTRESOURCEW(14)) != nullptr;
        // Each size is stored as a PNG picture, which the system decodes.
        QList<int> decoded;
        for (const int side : {16, 24, 32, 48, 64, 256}) {
            const auto icon = static_cast<HICON>(
                ::LoadImageW(module, L"IDI_ICON1", IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
            ICONINFO info{};
            BITMAP colour{};
            if (icon != nullptr && ::GetIconInfo(icon, &info) &&
                ::GetObjectW(info.hbmColor, sizeof colour, &colour) != 0 &&
                colour.bmWidth == side && colour.bmHeight == side) {
                decoded << side;
            }
            if (info.hbmColor != nullptr) {
                ::DeleteObject(info.hbmColor);
            }
            if (info.hbmMask != nullptr) {
                ::DeleteObject(info.hbmMask);
            }
            if (icon != nullptr) {
                ::DestroyIcon(icon);
            }
        }
        ::FreeLibrary(module);
        QVERIFY(found);
        QCOMPARE(decoded, QList<int>({16, 24, 32, 48, 64, 256}));
    }
};

QTEST_MAIN(WindowFrameTest)
#include "WindowFrameTest.moc"
