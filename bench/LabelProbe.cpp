// The floor for any Qt window that shows text: one label, ending once it has
// painted itself.
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Sovrell"));
    new QuitAfterFirstPaint(&label);
    label.show();
    return QApplication::exec();
}
