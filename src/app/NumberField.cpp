#include "NumberField.h"

#include "IntegerText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProxyStyle>

#include <limits>

namespace {

// A held button steps again after 400 ms, then every 100 ms.
class NumberFieldStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        switch (hint) {
        case SH_SpinBox_ClickAutoRepeatThreshold:
            return 400;
        case SH_SpinBox_ClickAutoRepeatRate:
            return 100;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

} // namespace

NumberField::NumberField(int step, QWidget* parent) : QAbstractSpinBox(parent), step_(step) {
    auto* timing = new NumberFieldStyle;
    timing->setParent(this);
    setStyle(timing);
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

bool NumberField::IsRefused(const QKeyEvent& event) const {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        return true;
    }
    const QString text = event.text();
    if (text.isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        return false;
    }
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            return false;
        }
        const bool accepted = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' ||
                              QLocale().decimalPoint() == QString(c);
        if (!accepted) {
            return true;
        }
    }
    return false;
}

void NumberField::keyPressEvent(QKeyEvent* event) {
    if (IsRefused(*event)) {
        event->accept();
        QApplication::beep();
        emit refused();
        return;
    }
    // Only the Up and Down keys step; Page Up and Page Down do nothing here.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->ignore();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}
