// The frame on Linux and other X11 or Wayland desktops: the window manager
// draws it, and shows the icon that the window carries in its title bar, its
// task bar and its window switcher.
#include "WindowFrame.h"

#include "ProgramIconPixels.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>

Qt::WindowFlags DialogFrameFlags() {
    return Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

// The icon's sizes are compiled into the program as pixels
// (ProgramIconPixels.h), so that setting it needs no image decoder and loads
// no image-format plug-in. A title bar and a task bar need no more than 64
// pixels; the larger pictures serve the desktop's icon theme.
void SetProgramIcon() {
    QIcon icon;
    for (const ProgramIconSize& size : kProgramIconSizes) {
        // The image only wraps the constant pixels; the pixmap copies them.
        const QImage image(reinterpret_cast<const uchar*>(size.pixels), size.side, size.side,
                           QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image));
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
