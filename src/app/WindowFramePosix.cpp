// The frame on Linux and other X11 or Wayland desktops: the window manager
// draws it, and shows the icon that the window carries in its title bar, its
// task bar and its window switcher.
#include "WindowFrame.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>

#include <algorithm>

Qt::WindowFlags DialogFrameFlags() {
    return Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

// The icons are compiled into the program from kesp.qrc. A title bar and a
// task bar need no more than 64 pixels; the larger ones serve the desktop's
// icon theme, and decoding them would only slow the start.
void SetProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/icons/sovrell-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
}

// The window manager frames the window only once it is mapped, so the inner
// size is centred; the manager may place the frame around it as it likes.
void CentreOnScreen(QWidget& window) {
    const QRect screenArea = window.screen()->geometry();
    window.move(screenArea.left() + std::max(0, (screenArea.width() - window.width()) / 2),
                screenArea.top() + std::max(0, (screenArea.height() - window.height()) / 2));
}
