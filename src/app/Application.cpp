#include "Application.h"

#include "DString.h"
#include "Unit1.h"

#include <QApplication>
#include <QIcon>

namespace {

// The icons are compiled into the program from kesp.qrc. A title bar and a
// taskbar need no more than 64 pixels; the larger ones serve the desktop's
// icon theme, and decoding them would only slow the start.
QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/icons/sovrell-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace

int RunSovrell(int& argc, char** argv, const std::function<void(TForm1&)>& whenShown) {
    QApplication application(argc, argv);
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.sovrell.Sovrell"));
    TForm1 Form1(sovrell::GetAppFolder());
    Form1.show();
    if (whenShown) {
        whenShown(Form1);
    }
    return QApplication::exec();
}
