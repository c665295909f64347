// The frame on Windows. Qt gives a dialog window with a close button and no
// window-menu flag the frame of the system's own dialogs (WS_EX_DLGMODALFRAME,
// with the window menu all the same) and registers its window class without
// an icon; with no window icon either, its title bar shows none. The task bar
// and the window switcher take the icon from the program file (kesp.rc).
#include "WindowFrame.h"

#include <QWidget>

#include <windows.h>

#include <algorithm>

Qt::WindowFlags DialogFrameFlags() {
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
           Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

void SetProgramIcon() {}

// The system knows the frame as soon as the native window exists; the window
// is measured and placed as the system does, in its own pixels, on the
// primary screen.
void CentreOnScreen(QWidget& window) {
    const auto handle = reinterpret_cast<HWND>(window.winId());
    RECT frame{};
    ::GetWindowRect(handle, &frame);
    const auto centred = [](int screen, LONG size) {
        return std::max(0, (screen - static_cast<int>(size)) / 2);
    };
    ::SetWindowPos(handle, nullptr,
                   centred(::GetSystemMetrics(SM_CXSCREEN), frame.right - frame.left),
                   centred(::GetSystemMetrics(SM_CYSCREEN), frame.bottom - frame.top), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
