#include "TypedText.h"

#include "KeyboardLayout.h"

#include <QKeyEvent>

namespace {

// A character that a key types: no control character.
bool Typeable(char32_t character) {
    const QChar::Category category = QChar::category(character);
    return QChar::isPrint(character) || category == QChar::Other_Format ||
           category == QChar::Other_PrivateUse;
}

} // namespace

QString TypedText(const QKeyEvent& event) {
    return TypedText(event, LayoutMakesCharacterWithCtrlAlt);
}

QString TypedText(const QKeyEvent& event, CtrlAltCharacterQuery layoutMakesCharacter) {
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
    // Keys held with Alt are the window's shortcuts, as on Windows; AltGr is
    // the group switch, or Ctrl+Alt where the layout makes a character so.
    if (modifiers & Qt::AltModifier) {
        const bool groupSwitch = modifiers & Qt::GroupSwitchModifier;
        const bool ctrlAlt = modifiers & Qt::ControlModifier;
        if (!groupSwitch && !(ctrlAlt && layoutMakesCharacter(event))) {
            return QString();
        }
    }
    const bool surrogatePair =
        first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse || surrogatePair) {
        return text;
    }
    return QString();
}

QString CommittedText(const QString& commit) {
    QString typed;
    for (const char32_t character : commit.toUcs4()) {
        if (Typeable(character)) {
            typed.append(QChar::fromUcs4(character));
        }
    }
    return typed;
}
