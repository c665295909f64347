#include "TypedText.h"

#include <QKeyEvent>

QString TypedText(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty()) {
        return QString();
    }
    const QChar first = text.front();
    // Joiners and direction marks are typed with Ctrl+Shift on some systems.
    if (first.category() == QChar::Other_Format) {
        return text;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        return QString();
    }
    // Keys held with Alt are the window's shortcuts, as on Windows.
    const bool altGr = modifiers & (Qt::ControlModifier | Qt::GroupSwitchModifier);
    if ((modifiers & Qt::AltModifier) && !altGr) {
        return QString();
    }
    const bool surrogatePair =
        first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse || surrogatePair) {
        return text;
    }
    return QString();
}
