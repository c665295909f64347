/*
 * Makes a line edit read-only and selects its text after Qt's own focus handling, so this
 * selection stands.
 */
#include "TextBox.h"

#include <QFocusEvent>

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (SelectsWholeTextOnFocus(event->reason())) {
        selectAll();
    }
}
