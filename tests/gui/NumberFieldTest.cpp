#include "WindowFixture.h"

#include <QSignalSpy>
#include <QStyle>

#include <limits>

class NumberFieldTest : public QObject {
    Q_OBJECT

  private slots:
    void theValueIsTheTextReadAsIntegerText() {
        NumberField field(5, nullptr);
        const std::pair<const char*, std::int32_t> cases[] = {
            {"0", 0},
            {"007", 7},
            {"-5", -5},
            {"", 0},
            {"-", 0},
            {"+", 0},
            {"1.5", 0},
            {"abc", 0},
            {"$1E", 30},
            {"2147483648", 0},
            {" 12", 12},
            {"12 ", 0},
            {"1\xB3", 0}, // a superscript 3 is no digit, whatever the code page
            {"-2147483648", std::numeric_limits<std::int32_t>::min()}};
        for (const auto& [text, value] : cases) {
            PasteText(&field, QLatin1String(text));
            QCOMPARE(field.Text(), QLatin1String(text));
            QCOMPARE(field.Value(), value);
        }
    }

    void writingFiresOnlyWhenTheTextChanges() {
        NumberField field(1, nullptr);
        QSignalSpy changes(&field, &NumberField::changed);
        field.WriteValue(0);
        QCOMPARE(changes.count(), 0);
        PasteText(&field, QStringLiteral("007"));
        QCOMPARE(changes.count(), 1);
        field.WriteValue(7);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(field.Text(), QStringLiteral("7"));
        field.WriteValue(7);
        QCOMPARE(changes.count(), 2);
    }

    void stepsFromTheShownValueAndStopAtTheBounds() {
        struct Case {
            int step;
            const char* before;
            int steps;
            const char* after;
        };
        const Case cases[] = {
            {5, "abc", 1, "5"},
            {5, "0", -1, "-5"},
            {1, "10", 1, "11"},
            {5, "-", 1, "5"},
            {5, "007", -1, "2"},
            {1, "2147483647", 1, "2147483647"},
            {5, "2147483645", 1, "2147483647"},
            {5, "-2147483646", -1, "-2147483648"},
        };
        for (const auto& c : cases) {
            NumberField field(c.step, nullptr);
            PasteText(&field, QLatin1String(c.before));
            field.stepBy(c.steps);
            QCOMPARE(field.Text(), QLatin1String(c.after));
        }
    }

    void theUpAndDownKeysAndButtonsStep() {
        QWidget window;
        auto* field = new NumberField(5, &window);
        field->setGeometry(10, 10, 80, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Up);
        QCOMPARE(field->Text(), QStringLiteral("5"));
        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(field, Qt::Key_Down);
        QCOMPARE(field->Text(), QStringLiteral("-5"));
        QTest::keyClick(field, Qt::Key_PageUp);
        QCOMPARE(field->Text(), QStringLiteral("-5"));

        QStyleOptionSpinBox option;
        option.initFrom(field);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect up = field->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                        QStyle::SC_SpinBoxUp, field);
        QTest::mouseClick(field, Qt::LeftButton, {}, up.center());
        QCOMPARE(field->Text(), QStringLiteral("0"));

        QCOMPARE(
            field->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, field),
            400);
        QCOMPARE(field->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, field),
                 100);
    }

    void typingAcceptsOnlyNumberCharacters() {
        QWidget window;
        auto* field = new NumberField(1, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        auto* edit = field->findChild<QLineEdit*>();
        edit->selectAll();
        QSignalSpy changes(field, &NumberField::changed);
        QSignalSpy refusals(field, &NumberField::refused);

        QTest::keyClicks(field, QStringLiteral("-12"));
        QCOMPARE(field->Text(), QStringLiteral("-12"));
        QCOMPARE(changes.count(), 3);

        QTest::keyClick(field, Qt::Key_A);
        QTest::keyClick(field, Qt::Key_Space);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
        QCOMPARE(field->Text(), QStringLiteral("-12"));
        QCOMPARE(changes.count(), 3);
        QCOMPARE(refusals.count(), 4);

        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Plus);
        QTest::keyClicks(field, QLocale().decimalPoint());
        QCOMPARE(field->Text(), QStringLiteral("-1+") + QLocale().decimalPoint());
        QCOMPARE(refusals.count(), 4);
        QCOMPARE(field->Value(), 0);
    }

    void leavingTheFieldCorrectsNothing() {
        QWidget window;
        auto* field = new NumberField(1, &window);
        auto* other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        PasteText(field, QStringLiteral("-"));
        QVERIFY(field->hasFocus());
        other->setFocus();
        QVERIFY(other->hasFocus());
        QCOMPARE(field->Text(), QStringLiteral("-"));
    }
};

QTEST_MAIN(NumberFieldTest)
#include "NumberFieldTest.moc"
