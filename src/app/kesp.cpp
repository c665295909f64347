// Sovrell: how much stamina a character needs for each swing delay of a
// ranged weapon.
#include "DString.h"
#include "Unit1.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

#include <algorithm>

namespace {

// Centred on the screen, never past its top-left corner.
void MoveToScreenCentre(QWidget& window) {
    const QRect screen = window.screen()->geometry();
    const QSize frame = window.frameGeometry().size();
    window.move(screen.left() + std::max(0, (screen.width() - frame.width()) / 2),
                screen.top() + std::max(0, (screen.height() - frame.height()) / 2));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/sovrell-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.sovrell.Sovrell"));
    TForm1 Form1(sovrell::GetAppFolder());
    MoveToScreenCentre(Form1);
    Form1.show();
    return QApplication::exec();
}
