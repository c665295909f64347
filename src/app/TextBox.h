// The read-only text box: a one-line edit box whose text the user can select
// and copy but not change. Like the number field, it selects its whole text
// whenever it receives the focus other than by a mouse press inside it.
#pragma once

#include <QLineEdit>

// Whether a box that receives the focus for this reason selects its whole
// text: for every reason (Tab, Shift+Tab, a shortcut, the window becoming
// active again, the return from a dialog) except a mouse press inside the box,
// which places the cursor, and the closing of a menu or list that the box
// opened, after which the focus only comes back where it was.
constexpr bool SelectsWholeTextOnFocus(Qt::FocusReason reason) {
    return reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason;
}

class TextBox : public QLineEdit {
    Q_OBJECT

  public:
    explicit TextBox(QWidget* parent);

  protected:
    void focusInEvent(QFocusEvent* event) override;
};
