/*
 * Ends the message with a period before decoding it for display, then blocks in exec() until the
 * box is closed.
 */
#include "ErrorBox.h"

#include "ErrorMessage.h"
#include "SystemText.h"

#include <QMessageBox>

void ShowErrorBox(QWidget* parent, const std::string& message) {
    QMessageBox box(QMessageBox::Critical, ShownApplicationTitle(),
                    FromSystemText(sovrell::WithClosingPeriod(message)), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}
