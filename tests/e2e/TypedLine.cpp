// A window with one edit box, to type into through an input method: when the
// window is closed, the box's text is written to the standard output as UTF-8.
// It shows that keys typed on the display reach a Qt program through the input
// method, before the weapon selector is tried.
#include <QApplication>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLineEdit line;
    line.setWindowTitle(QStringLiteral("Typed line"));
    line.resize(300, 40);
    line.show();
    const int status = QApplication::exec();
    const QByteArray text = line.text().toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    return status;
}
