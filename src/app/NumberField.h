// The number field: a one-line box with up and down buttons that holds the
// text of a 32-bit signed integer. It accepts any text (a paste is taken
// whole, leaving the field corrects nothing); its value is that text read as
// integer text, 0 when it is not valid.
//
// Stepping: the Up and Down keys step once for every key press, whatever
// modifier is held. A click on a button steps when the mouse button is
// released over it; while a button is held with the pointer on it, a step
// follows 400 ms after the press and then one every 100 ms.
//
// The mouse wheel steps nothing and gives the field no focus. The context
// menu is the edit box's own (undo, cut, copy, paste, delete, select all),
// without step entries. The whole text is selected whenever the field
// receives the focus other than by a mouse press inside it.
//
// Typing: every character that reaches the field, by key or by an input
// method, is taken only when it is a digit 0 to 9, "+", "-" or the locale's
// decimal separator; any other is refused with a beep, and so is Enter. A key
// held with Alt (not AltGr) types nothing and is refused by nothing: it is a
// shortcut of the window.
#pragma once

#include <QAbstractSpinBox>
#include <QBasicTimer>
#include <QStyle>

#include <cstdint>

class NumberField : public QAbstractSpinBox {
    Q_OBJECT

  public:
    NumberField(int step, QWidget* parent);

    std::int32_t Value() const;
    QString Text() const;

    // Shows the value's decimal text; fires changed() only when that differs
    // from the text shown.
    void WriteValue(std::int32_t value);

    // Steps from the current value; a step that would leave the 32-bit range
    // stops at the bound.
    void stepBy(int steps) override;

  signals:
    // Every change of the text, whatever its cause.
    void changed();
    // A typed character was refused (the system beep sounds too).
    void refused();

  protected:
    bool event(QEvent* event) override;
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void initStyleOption(QStyleOptionSpinBox* option) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // The characters of the text that the field takes; refuses the others.
    QString TakeTyped(const QString& typed);
    bool InputMethodEvent(QInputMethodEvent* event);
    void Refuse();

    QStyle::SubControl ButtonAt(const QPoint& position) const;
    void StepWith(QStyle::SubControl button);
    void ReleaseButton();

    int step_;
    // The button held down with the mouse, and whether the pointer is on it.
    QStyle::SubControl heldButton_ = QStyle::SC_None;
    bool pointerOnHeldButton_ = false;
    QBasicTimer repeat_;
    bool repeating_ = false;
};
