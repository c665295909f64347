#include "ErrorBox.h"

#include "DString.h"
#include "ErrorMessage.h"
#include "PlatformFile.h"

#include <QMessageBox>

QString ApplicationTitle() {
    return FromSystemText(sovrell::ApplicationTitle(sovrell::RunningProgramPath()));
}

QString FromSystemText(const std::string& text) {
#ifdef _WIN32
    // Paths and system messages are UTF-8 there.
    return QString::fromStdString(text);
#else
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
#endif
}

void ShowErrorBox(QWidget* parent, const std::string& message) {
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(),
                    FromSystemText(sovrell::WithClosingPeriod(message)), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}
