// The number field: a one-line box with up and down buttons that holds the
// text of a 32-bit signed integer. It accepts any text (a paste is taken
// whole, leaving the field corrects nothing); its value is that text read as
// integer text, 0 when it is not valid.
#pragma once

#include <QAbstractSpinBox>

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
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool IsRefused(const QKeyEvent& event) const;

    int step_;
};
