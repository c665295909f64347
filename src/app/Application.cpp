/*
 * Starts the program in a fixed order: the display check comes before QApplication, which would
 * end the process if it found no display.
 */
#include "Application.h"

#include "DString.h"
#include "DisplayCheck.h"
#include "LinkedInputMethod.h"
#include "Unit1.h"
#include "WindowFrame.h"

#include <QApplication>

int RunSovrell(int& argc, char** argv, const std::function<void(TForm1&)>& whenShown) {
    if (!HasDisplayOrSaysWhy(argc, argv)) {
        return 1;
    }
    AskForLinkedInputMethod();
    PlatformStartGuard platformStart;
    QApplication application(argc, argv);
    platformStart.Release();
    SetProgramIcon();
    QGuiApplication::setDesktopFileName(QStringLiteral("org.sovrell.Sovrell"));
    // Declared after the application and so destroyed before it, as Qt widgets must be.
    TForm1 Form1(sovrell::GetAppFolder());
    Form1.show();
    if (whenShown) {
        whenShown(Form1);
    }
    return QApplication::exec();
}
