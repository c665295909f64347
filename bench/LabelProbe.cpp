// The floor for any Qt window that shows text: one label, ending once it has
// painted itself. With --dialog the label is a dialog window, as Sovrell's
// window is on Windows.
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>

#include <cstring>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Sovrell"));
    if (argc > 1 && std::strcmp(argv[1], "--dialog") == 0) {
        label.setWindowFlags(Qt::Dialog);
    }
    new QuitAfterFirstPaint(&label);
    label.show();
    return QApplication::exec();
}
