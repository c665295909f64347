#include "NumberField.h"

#include "ApplicationStyle.h"
#include "IntegerText.h"
#include "TextBox.h"
#include "TypedText.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <limits>

namespace {

bool IsNumberCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' ||
           QLocale().decimalPoint() == QString(c);
}

} // namespace

NumberField::NumberField(int step, QWidget* parent) : QAbstractSpinBox(parent), step_(step) {
    // The wheel gives no focus (a spin box's default would).
    setFocusPolicy(Qt::StrongFocus);
    // The buttons' timing and the steps' size come from the application's style.
    UseApplicationStyle();
    setButtonSymbols(UpDownArrows);
    setAccelerated(false);
    lineEdit()->setText(QStringLiteral("0"));
    connect(lineEdit(), &QLineEdit::textChanged, this, &NumberField::changed);
}

// Integer text is ASCII: a character beyond it, in whatever encoding, keeps
// the text from being a number. Converting to the system's code page instead
// could give a value that the field does not show: Windows turns a
// superscript 3 into a 3 for code page 932.
std::int32_t NumberField::Value() const {
    return sovrell::IntegerTextValue(Text().toUtf8().toStdString());
}

QString NumberField::Text() const {
    return lineEdit()->text();
}

void NumberField::WriteValue(std::int32_t value) {
    const QString text = QString::fromStdString(sovrell::DecimalText(value));
    if (text != Text()) {
        lineEdit()->setText(text);
    }
}

void NumberField::stepBy(int steps) {
    const std::int64_t target = std::int64_t{Value()} + std::int64_t{steps} * step_;
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    WriteValue(static_cast<std::int32_t>(std::clamp(target, lowest, highest)));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled NumberField::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State NumberField::validate(QString&, int&) const {
    return QValidator::Acceptable;
}

void NumberField::fixup(QString&) const {}

void NumberField::initStyleOption(QStyleOptionSpinBox* option) const {
    QAbstractSpinBox::initStyleOption(option);
    if (heldButton_ != QStyle::SC_None && pointerOnHeldButton_) {
        option->activeSubControls = heldButton_;
        option->state |= QStyle::State_Sunken;
    }
}

void NumberField::Refuse() {
    QApplication::beep();
    emit refused();
}

QString NumberField::TakeTyped(const QString& typed) {
    QString taken;
    for (const QChar c : typed) {
        if (IsNumberCharacter(c)) {
            taken += c;
        } else {
            Refuse();
        }
    }
    return taken;
}

void NumberField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        Refuse();
        return;
    // One step for every press, also while the key repeats.
    case Qt::Key_Up:
    case Qt::Key_Down:
        event->accept();
        stepBy(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    // Only the Up and Down keys step; Page Up and Page Down do nothing here.
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        event->ignore();
        return;
    default:
        break;
    }
    const QString typed = TypedText(*event);
    if (typed.isEmpty()) {
        // The edit box gets the key without its text: it would insert the
        // text of a key held with Alt, which types nothing here.
        QKeyEvent untyped(event->type(), event->key(), event->modifiers(), QString(),
                          event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QAbstractSpinBox::keyPressEvent(&untyped);
        event->setAccepted(untyped.isAccepted());
        return;
    }
    const QString taken = TakeTyped(typed);
    if (taken == typed) {
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!taken.isEmpty()) {
        QKeyEvent narrowed(event->type(), event->key(), event->modifiers(), taken,
                           event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QAbstractSpinBox::keyPressEvent(&narrowed);
    }
}

bool NumberField::event(QEvent* event) {
    if (event->type() == QEvent::InputMethod) {
        return InputMethodEvent(static_cast<QInputMethodEvent*>(event));
    }
    return QAbstractSpinBox::event(event);
}

// What an input method commits is typed text too. When a character of it is
// refused, the text around the cursor is left as it is.
bool NumberField::InputMethodEvent(QInputMethodEvent* event) {
    const QString committed = event->commitString();
    const QString taken = TakeTyped(committed);
    if (taken == committed) {
        return QAbstractSpinBox::event(event);
    }
    QInputMethodEvent narrowed(event->preeditString(), event->attributes());
    narrowed.setCommitString(taken);
    const bool handled = QAbstractSpinBox::event(&narrowed);
    event->setAccepted(narrowed.isAccepted());
    return handled;
}

QStyle::SubControl NumberField::ButtonAt(const QPoint& position) const {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QStyle::SubControl part =
        style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, position, this);
    return part == QStyle::SC_SpinBoxUp || part == QStyle::SC_SpinBoxDown ? part : QStyle::SC_None;
}

void NumberField::StepWith(QStyle::SubControl button) {
    stepBy(button == QStyle::SC_SpinBoxUp ? 1 : -1);
}

void NumberField::ReleaseButton() {
    repeat_.stop();
    repeating_ = false;
    if (heldButton_ != QStyle::SC_None) {
        heldButton_ = QStyle::SC_None;
        update();
    }
}

void NumberField::mousePressEvent(QMouseEvent* event) {
    ReleaseButton();
    const QStyle::SubControl button =
        event->button() == Qt::LeftButton ? ButtonAt(event->position().toPoint()) : QStyle::SC_None;
    if (button == QStyle::SC_None) {
        QAbstractSpinBox::mousePressEvent(event);
        return;
    }
    event->accept();
    heldButton_ = button;
    pointerOnHeldButton_ = true;
    repeat_.start(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, this),
                  Qt::PreciseTimer, this);
    update();
}

void NumberField::mouseMoveEvent(QMouseEvent* event) {
    QAbstractSpinBox::mouseMoveEvent(event);
    if (heldButton_ == QStyle::SC_None) {
        return;
    }
    const bool onButton = ButtonAt(event->position().toPoint()) == heldButton_;
    if (onButton != pointerOnHeldButton_) {
        pointerOnHeldButton_ = onButton;
        update();
    }
}

// Releasing the mouse button over the button that was pressed steps once more.
void NumberField::mouseReleaseEvent(QMouseEvent* event) {
    if (heldButton_ == QStyle::SC_None || event->button() != Qt::LeftButton) {
        QAbstractSpinBox::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const QStyle::SubControl button = heldButton_;
    ReleaseButton();
    if (ButtonAt(event->position().toPoint()) == button) {
        StepWith(button);
    }
}

void NumberField::timerEvent(QTimerEvent* event) {
    if (event->timerId() != repeat_.timerId()) {
        QAbstractSpinBox::timerEvent(event);
        return;
    }
    if (!repeating_) {
        repeating_ = true;
        repeat_.start(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, this),
                      Qt::PreciseTimer, this);
    }
    if (pointerOnHeldButton_) {
        StepWith(heldButton_);
    }
}

void NumberField::focusInEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusInEvent(event);
    if (SelectsWholeTextOnFocus(event->reason())) {
        lineEdit()->selectAll();
    }
}

// A dialog that takes the focus, or another window, ends the holding.
void NumberField::focusOutEvent(QFocusEvent* event) {
    ReleaseButton();
    QAbstractSpinBox::focusOutEvent(event);
}

void NumberField::hideEvent(QHideEvent* event) {
    ReleaseButton();
    QAbstractSpinBox::hideEvent(event);
}

// Only the buttons and the Up and Down keys step.
void NumberField::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

// Each change that the menu makes goes through the edit box, so it fires
// changed() once, as the same change by key does.
void NumberField::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    const QPointer<QMenu> menu = lineEdit()->createStandardContextMenu();
    if (menu == nullptr) {
        return;
    }
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : mapToGlobal(QPoint(width() / 2, height() / 2));
    menu->exec(at);
    delete menu.data();
}
