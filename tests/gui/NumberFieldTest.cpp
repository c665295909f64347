/*
 * Drives NumberField, an integer field with step buttons, through key, mouse, wheel, input-method,
 * clipboard and context-menu events, then checks its text, its value and how often its signals
 * fire. Qt Test runs a slot with a matching "_data" slot once per row of the table that slot
 * fills. Tests on FieldWindow start from a focused field showing "12" with a step of 5, so one
 * step gives "17" or "7". The application style, the clipboard and the two layout variables
 * outlive a single row, so a test sets what it needs of them before acting, and the style is put
 * back after each run.
 */
#include "TypedText.h"
#include "WindowFixture.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QMenu>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>

#include <limits>

namespace {

// How a row of noModifierEnlargesAStep makes its step. It travels through the data table, so it
// must be known to Qt's meta-type system.
enum class StepBy { Key, Click };

// The answer of a keyboard layout in the table below.
bool layoutMakesCharacter = false;
// Counts the calls of AskLayout. It keeps its value from row to row, so the test zeroes it before
// each call of TypedText.
int layoutAsked = 0;
// Passed to TypedText as its question to the keyboard layout. The row chooses the answer and the
// counter shows whether the question was put at all, so the result does not depend on the layout
// of the machine running the test.
bool AskLayout(const QKeyEvent&) {
    ++layoutAsked;
    return layoutMakesCharacter;
}

// A press of the key as the system reports it: letters and digits carry their
// Windows virtual-key code, which is their Qt key code.
QKeyEvent KeyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // Qt's codes for these keys run in two unbroken ranges, so two range checks find them. For any
    // other key, such as Key_Plus, the virtual-key code is passed as 0.
    const bool letterOrDigit =
        (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
    // The three numbers after the modifiers are the native scan code, virtual key and modifiers;
    // the virtual key is the one that may be filled in.
    return QKeyEvent(QEvent::KeyPress, key, modifiers, 0, letterOrDigit ? quint32(key) : 0, 0,
                     text);
}

} // namespace

// Needed to store a StepBy in a test table and fetch it again. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace, and before the first
// addColumn<StepBy>.
Q_DECLARE_METATYPE(StepBy)

class NumberFieldTest : public QObject {
    Q_OBJECT

    QString startStyle_;

  private slots:
    // Runs once, before the first test. The name is kept rather than the style object, because
    // QApplication deletes its old style when another is set.
    void initTestCase() { startStyle_ = StyleName(QApplication::style()); }
    // Qt Test calls this after every test function and every data row, failed ones too, so a style
    // set by one row does not reach the next.
    void cleanup() { QApplication::setStyle(startStyle_); }

    // The text stays exactly as pasted even when it is no integer; just the value falls back to 0.
    // One field serves all the cases, so each paste has to replace the whole text of the one
    // before.
    void theValueIsTheTextReadAsIntegerText() {
        NumberField field(5, nullptr);
        // "$1E" is read as hexadecimal: 1 * 16 + 14 = 30. "2147483648" is one above the largest
        // 32-bit value and gives 0, not the bound, while the smallest value still fits. A leading
        // blank is accepted, a trailing one is not. In "1\xB3" the byte is taken as Latin-1, so it
        // is U+00B3.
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

    // The signal follows the text, not the value. "007" already has the value 7, yet writing 7
    // turns the text into "7" and fires; writing 7 again leaves the text alone and is silent.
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

    // A step starts from the value the text reads as, so text that is no integer counts as 0. The
    // step size is a constructor argument, hence a new field for each case.
    void stepsFromTheShownValueAndStopAtTheBounds() {
        struct Case {
            int step;
            const char* before;
            int steps;
            const char* after;
        };
        // "007" less 5 gives "2", without the leading zeros. 2147483645 + 5 would be 2147483650,
        // beyond the 32-bit range, so the result is the upper bound 2147483647; -2147483646 - 5
        // stops at -2147483648 in the same way. A step taken at the bound leaves the text as it
        // is.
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

    // One field goes through the whole sequence, so each expected text builds on the last: 0, up
    // to 5, twice down to -5, and by a click on the up button back to 0.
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
        // Page Up makes a spin box take ten steps by default; here it must leave the text alone.
        QTest::keyClick(field, Qt::Key_PageUp);
        QCOMPARE(field->Text(), QStringLiteral("-5"));

        QTest::mouseClick(field, Qt::LeftButton, {}, ButtonCentre(field, QStyle::SC_SpinBoxUp));
        QCOMPARE(field->Text(), QStringLiteral("0"));

        // The delay before a held button repeats and the interval between repeats, both in
        // milliseconds. They are asked of the field's own style, with the field as the widget, as
        // the spin box does.
        QCOMPARE(
            field->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, field),
            400);
        QCOMPARE(field->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, field),
                 100);
    }

    // The filter judges single characters and not whether they form a number. Refused ones leave
    // the text alone and fire refused() instead of changed().
    void typingAcceptsOnlyNumberCharacters() {
        QWidget window;
        auto* field = new NumberField(1, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        auto* edit = field->findChild<QLineEdit*>();
        // The first typed character replaces the selection, so the text becomes "-12" and not the
        // initial text with "-12" added.
        edit->selectAll();
        QSignalSpy changes(field, &NumberField::changed);
        QSignalSpy refusals(field, &NumberField::refused);

        QTest::keyClicks(field, QStringLiteral("-12"));
        QCOMPARE(field->Text(), QStringLiteral("-12"));
        // One change for each of the three characters typed.
        QCOMPARE(changes.count(), 3);

        QTest::keyClick(field, Qt::Key_A);
        QTest::keyClick(field, Qt::Key_Space);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
        QCOMPARE(field->Text(), QStringLiteral("-12"));
        QCOMPARE(changes.count(), 3);
        // One refusal each for the letter, the space, Return and Enter.
        QCOMPARE(refusals.count(), 4);

        // Backspace leaves "-1", then the plus and the locale's decimal separator are both let in,
        // though "-1+." is no integer. The value is therefore 0 while the refusals stay at 4.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Plus);
        QTest::keyClicks(field, QLocale().decimalPoint());
        QCOMPARE(field->Text(), QStringLiteral("-1+") + QLocale().decimalPoint());
        QCOMPARE(refusals.count(), 4);
        QCOMPARE(field->Value(), 0);
    }

    // Crosses 2 styles, 2 ways to step, 5 modifier sets and 2 directions into 40 rows, named like
    // "fusion, key, Ctrl, up".
    void noModifierEnlargesAStep_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<StepBy>("by");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("up");
        const std::pair<const char*, StepBy> ways[] = {{"key", StepBy::Key},
                                                       {"click", StepBy::Click}};
        const std::pair<const char*, Qt::KeyboardModifiers> held[] = {
            {"no modifier", Qt::NoModifier},
            {"Ctrl", Qt::ControlModifier},
            {"Shift", Qt::ShiftModifier},
            {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier},
            {"Alt", Qt::AltModifier}};
        for (const char* style : {"fusion", "windows"}) {
            for (const auto& [way, by] : ways) {
                for (const auto& [name, modifiers] : held) {
                    for (const bool up : {true, false}) {
                        QTest::addRow("%s, %s, %s, %s", style, way, name, up ? "up" : "down")
                            << QString::fromLatin1(style) << by << modifiers << up;
                    }
                }
            }
        }
    }

    // By default a Qt spin box takes ten steps at once while Ctrl is held, which would turn 12
    // into 62. Here every row must end one step of 5 away, at 17 or 7, with a single change.
    void noModifierEnlargesAStep() {
        QFETCH(QString, style);
        QFETCH(StepBy, by);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, up);
        // Set before the window is made, so that the field is built under the style of the row.
        QApplication::setStyle(style);
        FieldWindow at;
        // The field has a proxy style of its own, which answers some questions itself and leaves
        // the rest to its base. The base must be the style the row asked for, or the row would
        // test another one.
        auto* fieldStyle = qobject_cast<QProxyStyle*>(at.field->style());
        QVERIFY(fieldStyle != nullptr);
        QCOMPARE(fieldStyle->baseStyle()->name(), style);
        QSignalSpy changes(at.field, &NumberField::changed);
        switch (by) {
        case StepBy::Key:
            QTest::keyClick(at.field, up ? Qt::Key_Up : Qt::Key_Down, modifiers);
            break;
        case StepBy::Click:
            QTest::mouseClick(
                at.field, Qt::LeftButton, modifiers,
                ButtonCentre(at.field, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown));
            break;
        }
        QCOMPARE(at.field->Text(), up ? QStringLiteral("17") : QStringLiteral("7"));
        QCOMPARE(changes.count(), 1);
    }

    // A style that becomes the application's while the field is shown draws
    // it from then on, with the same timing, and no modifier enlarges a step
    // by a click on its buttons.
    void aChangeOfStyleWhileShownIsFollowed_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("fusion to windows") << "fusion"
                                           << "windows";
        QTest::newRow("windows to fusion") << "windows"
                                           << "fusion";
    }

    // The field's proxy style must pick up the new application style and still keep its own
    // answers for the repeat times and the step modifier.
    void aChangeOfStyleWhileShownIsFollowed() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QApplication::setStyle(from);
        FieldWindow at;
        QCOMPARE(StyleName(at.field->style()), from);
        QApplication::setStyle(to);
        // Asked for again after the change, since the style object the field had before may be
        // gone by now.
        const QStyle* style = at.field->style();
        QCOMPARE(StyleName(style), to);
        QCOMPARE(style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, at.field),
                 400);
        QCOMPARE(style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, at.field), 100);
        // With this hint at NoModifier the spin box knows no key that enlarges a step. The Ctrl
        // click below checks the effect: 12 becomes 17, not 62.
        QCOMPARE(style->styleHint(QStyle::SH_SpinBox_StepModifier, nullptr, at.field),
                 int(Qt::NoModifier));
        QTest::mouseClick(at.field, Qt::LeftButton, Qt::ControlModifier,
                          ButtonCentre(at.field, QStyle::SC_SpinBoxUp));
        QCOMPARE(at.field->Text(), QStringLiteral("17"));
    }

    // The wheel is no way to step: not over the text, not over the buttons,
    // with or without the focus, whatever modifier is held. Nor does it move
    // the focus into the field.
    void theWheelStepsNothing_data() {
        // Two choices in each of four columns make 16 rows.
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("overButtons");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        for (const char* style : {"fusion", "windows"}) {
            for (const bool focused : {true, false}) {
                for (const bool overButtons : {false, true}) {
                    for (const auto modifiers : {Qt::KeyboardModifiers(Qt::NoModifier),
                                                 Qt::KeyboardModifiers(Qt::ControlModifier)}) {
                        QTest::addRow("%s, %s, over the %s%s", style,
                                      focused ? "focused" : "not focused",
                                      overButtons ? "buttons" : "text",
                                      modifiers == Qt::NoModifier ? "" : ", Ctrl")
                            << QString::fromLatin1(style) << focused << overButtons << modifiers;
                    }
                }
            }
        }
    }

    void theWheelStepsNothing() {
        QFETCH(QString, style);
        QFETCH(bool, focused);
        QFETCH(bool, overButtons);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QApplication::setStyle(style);
        FieldWindow at;
        // The window starts with the focus in the field, so the other rows have to move it away
        // first.
        if (!focused) {
            at.other->setFocus();
        }
        QSignalSpy changes(at.field, &NumberField::changed);
        const QPoint point =
            overButtons ? ButtonCentre(at.field, QStyle::SC_SpinBoxUp) : QPoint(10, 15);
        // A real wheel event goes to the innermost widget under the pointer, which over the text
        // may be a child of the field. Where there is no child the field itself receives it. The
        // point is then mapped into that widget's coordinates.
        QWidget* under = at.field->childAt(point) != nullptr ? at.field->childAt(point) : at.field;
        const QPoint local = under->mapFrom(at.field, point);
        // One notch up and two down do not cancel out: if the wheel stepped, 12 would end at 7.
        // The count of changes would show the steps as well.
        for (const int delta : {120, -120, -120}) {
            TurnWheel(under, local, delta, modifiers);
        }
        QCOMPARE(at.field->Text(), QStringLiteral("12"));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(QApplication::focusWidget(), focused ? static_cast<QWidget*>(at.field) : at.other);
    }

    // The context menu holds the edit box's own entries and nothing that
    // steps; an entry that changes the text fires changed() once.
    void theContextMenuIsTheEditBoxsOwn_data() {
        // "entry" is the start of the menu label and "after" the text once it is chosen. The test
        // begins with "3" typed over "12", fully selected, and "-40" on the clipboard, so Undo
        // brings back "12" and Copy leaves "3".
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("after");
        QTest::newRow("Delete the selection") << "Delete"
                                              << "";
        QTest::newRow("Cut the selection") << "Cut"
                                           << "";
        QTest::newRow("Paste over the selection") << "Paste"
                                                  << "-40";
        QTest::newRow("Undo the last change") << "Undo"
                                              << "12";
        QTest::newRow("Copy changes nothing") << "Copy"
                                              << "3";
    }

    void theContextMenuIsTheEditBoxsOwn() {
        QFETCH(QString, entry);
        QFETCH(QString, after);
        FieldWindow at;
        auto* edit = at.field->findChild<QLineEdit*>();
        // "3" typed over "12", so that there is a change to undo.
        edit->selectAll();
        QTest::keyClick(at.field, Qt::Key_3);
        QCOMPARE(at.field->Text(), QStringLiteral("3"));
        QApplication::clipboard()->setText(QStringLiteral("-40"));
        // Typing cleared the selection. Delete, Cut and Copy need one, and Paste would otherwise
        // insert next to the "3".
        edit->selectAll();
        QSignalSpy changes(at.field, &NumberField::changed);
        QStringList entries;
        bool picked = false;
        // Scheduled before the menu is requested, because sending the request does not return
        // until the menu closes; the timer fires inside the menu's own event loop. The lambda
        // writes to locals by reference, and the checks after sendEvent rely on it having run.
        QTimer::singleShot(50, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without a menu the list stays empty and nothing is picked, so the checks below fail.
            if (menu == nullptr) {
                return;
            }
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    // Drops the mnemonic mark and the shortcut after the tab: "&Undo\tCtrl+Z"
                    // becomes "Undo".
                    entries << action->text().remove(QLatin1Char('&')).section(u'\t', 0, 0);
                }
                if (action->text().remove(QLatin1Char('&')).startsWith(entry)) {
                    menu->setActiveAction(action);
                    picked = true;
                }
            }
            // Return triggers the active entry. Escape closes the menu when no entry matched; left
            // open, it would keep sendEvent from returning.
            QTest::keyClick(menu, picked ? Qt::Key_Return : Qt::Key_Escape);
        });
        const QPoint inside(10, 15);
        QContextMenuEvent request(QContextMenuEvent::Mouse, inside, at.field->mapToGlobal(inside));
        QApplication::sendEvent(at.field, &request);
        // The order counts too. A spin box's default menu would add its two step entries at the
        // end.
        QCOMPARE(entries,
                 (QStringList{"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"}));
        QVERIFY(picked);
        // Retries for a while, so the test does not depend on the entry taking effect before the
        // menu call returns.
        QTRY_COMPARE(at.field->Text(), after);
        QCOMPARE(changes.count(), after == QLatin1String("3") ? 0 : 1);
    }

    // The text is "12" with the cursor at its end, so an accepted character is appended. Three
    // outcomes are told apart: accepted (new text, no refusal), refused (old text, one refusal per
    // character) and not typing at all (old text, no refusal).
    void everyTypedCharacterPassesTheFilter_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("refusals");
        const auto none = Qt::KeyboardModifiers(Qt::NoModifier);
        const auto altGr = Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier);
        const QString separator = QLocale().decimalPoint();
        QTest::newRow("digit") << int(Qt::Key_7) << none << "7"
                               << "127" << 0;
        QTest::newRow("plus") << int(Qt::Key_Plus) << none << "+"
                              << "12+" << 0;
        QTest::newRow("minus") << int(Qt::Key_Minus) << none << "-"
                               << "12-" << 0;
        QTest::newRow("the locale's decimal separator")
            << int(Qt::Key_Period) << none << separator << QStringLiteral("12") + separator << 0;
        QTest::newRow("keypad digit")
            << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "5"
            << "125" << 0;
        // Where Ctrl+Alt does not type, the key counts as a shortcut: nothing is inserted and
        // nothing refused. The two AltGr rows further down turn on the same constant, but their
        // characters are refused where it does type.
        QTest::newRow("digit with Ctrl+Alt")
            << int(Qt::Key_5) << altGr << "5" << (kCtrlAltTypesHere ? "125" : "12") << 0;
        QTest::newRow("letter") << int(Qt::Key_A) << none << "a"
                                << "12" << 1;
        QTest::newRow("space") << int(Qt::Key_Space) << none << " "
                               << "12" << 1;
        QTest::newRow("letter 'e'") << int(Qt::Key_E) << none << "e"
                                    << "12" << 1;
        // U+FF11 here and U+0663 in the next row are digits to Unicode, but the filter refuses
        // them.
        QTest::newRow("full-width digit")
            << int(Qt::Key_1) << none << QString::fromUtf8("\xEF\xBC\x91") << "12" << 1;
        QTest::newRow("Arabic-Indic digit")
            << int(Qt::Key_3) << none << QString::fromUtf8("\xD9\xA3") << "12" << 1;
        QTest::newRow("AltGr symbol (Ctrl+Alt)") << int(Qt::Key_Q) << altGr << "@"
                                                 << "12" << (kCtrlAltTypesHere ? 1 : 0);
        QTest::newRow("AltGr letter")
            << int(Qt::Key_E) << altGr << QString::fromUtf8("\xE2\x82\xAC") << "12"
            << (kCtrlAltTypesHere ? 1 : 0);
        // A key held with Alt is a shortcut of the window, not typing: it
        // types nothing and is not refused either. AltGr (Ctrl+Alt on
        // Windows, no Alt at all on Linux) types.
        QTest::newRow("Alt with a letter")
            << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier) << "a"
            << "12" << 0;
        QTest::newRow("Alt with a digit")
            << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::AltModifier) << "5"
            << "12" << 0;
        QTest::newRow("Alt+Shift with a symbol")
            << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier)
            << "+"
            << "12" << 0;
        QTest::newRow("Alt with a keypad digit")
            << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::AltModifier | Qt::KeypadModifier) << "5"
            << "12" << 0;
        // The group-switch modifier marks a key as typed, and the next row shows that it outweighs
        // Alt.
        QTest::newRow("AltGr digit (group switch)")
            << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::GroupSwitchModifier) << "5"
            << "125" << 0;
        QTest::newRow("AltGr digit with Alt held (group switch)")
            << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::AltModifier | Qt::GroupSwitchModifier)
            << "5"
            << "125" << 0;
        // Unlike Alt, Meta does not make the key a shortcut: the letter counts as typed and is
        // refused.
        QTest::newRow("Meta with a letter")
            << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::MetaModifier) << "a"
            << "12" << 1;
        QTest::newRow("Return") << int(Qt::Key_Return) << none << "\r"
                                << "12" << 1;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                               << "\r"
                               << "12" << 1;
        // A single key press may carry several characters. They are judged one by one: "3" is
        // inserted and "x" refused.
        QTest::newRow("two characters, one refused") << int(Qt::Key_unknown) << none << "3x"
                                                     << "123" << 1;
        // The text "\b" is neither inserted nor refused; the key does its editing work and
        // shortens "12" to "1".
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b"
                                   << "1" << 0;
        QTest::newRow("Ctrl+A selects")
            << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << "a"
            << "12" << 0;
    }

    void everyTypedCharacterPassesTheFilter() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(int, refusals);
        FieldWindow at;
        QSignalSpy changes(at.field, &NumberField::changed);
        QSignalSpy refused(at.field, &NumberField::refused);
        QKeyEvent press = KeyPress(key, modifiers, text);
        // Sent straight to the widget with the focus, so the text and native key code of the row
        // arrive unaltered.
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QCOMPARE(at.field->Text(), after);
        QCOMPARE(refused.count(), refusals);
        // One key press makes at most one change, even when it carries two characters.
        QCOMPARE(changes.count(), after == QLatin1String("12") ? 0 : 1);
    }

    // Windows reports AltGr as Ctrl+Alt: a key held with Ctrl+Alt types only
    // where the keyboard layout makes a character for it so. The layout is
    // asked only then.
    void ctrlAltTypesWhereTheLayoutMakesACharacter_data() {
        // "typed" is what TypedText takes from the event, before any number filter, so "@" and "a"
        // come through. In the rows marked "not asked" the layout's answer is the opposite of the
        // expected outcome, so heeding it would also spoil the text and not just the count.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("layoutMakes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("asked");
        const auto ctrlAlt = Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier);
        const QString euro = QString::fromUtf8("\xE2\x82\xAC");
        QTest::newRow("a symbol on a layout with AltGr")
            << int(Qt::Key_Q) << ctrlAlt << "@" << true << "@" << 1;
        QTest::newRow("a letter on a layout with AltGr")
            << int(Qt::Key_E) << ctrlAlt << euro << true << euro << 1;
        QTest::newRow("a digit where the layout makes none")
            << int(Qt::Key_5) << ctrlAlt << "5" << false << "" << 1;
        QTest::newRow("a letter where the layout makes none")
            << int(Qt::Key_A) << ctrlAlt << "a" << false << "" << 1;
        QTest::newRow("with Shift, where the layout makes none")
            << int(Qt::Key_A) << (ctrlAlt | Qt::ShiftModifier) << "A" << false << "" << 1;
        QTest::newRow("with Shift, on a layout with AltGr")
            << int(Qt::Key_2) << (ctrlAlt | Qt::ShiftModifier) << QString::fromUtf8("\xC2\xB2")
            << true << QString::fromUtf8("\xC2\xB2") << 1;
        // The layout is asked and says yes, yet the control character "\r" is not taken as text.
        QTest::newRow("a control key on a layout with AltGr")
            << int(Qt::Key_Return) << ctrlAlt << "\r" << true << "" << 1;
        QTest::newRow("Alt alone: not asked")
            << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier) << "a" << true << "" << 0;
        QTest::newRow("the group switch with Alt: not asked")
            << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::AltModifier | Qt::GroupSwitchModifier)
            << "5" << false << "5" << 0;
        QTest::newRow("no modifier: not asked")
            << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::NoModifier) << "a" << false << "a" << 0;
        QTest::newRow("Ctrl alone: not asked")
            << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << "a" << true << ""
            << 0;
    }

    // Calls TypedText directly, without a widget. As the layout's answer comes from the row, the
    // expected texts need no distinction by platform, unlike those of the test above.
    void ctrlAltTypesWhereTheLayoutMakesACharacter() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, layoutMakes);
        QFETCH(QString, typed);
        QFETCH(int, asked);
        layoutMakesCharacter = layoutMakes;
        layoutAsked = 0;
        QCOMPARE(TypedText(KeyPress(key, modifiers, text), AskLayout), typed);
        QCOMPARE(layoutAsked, asked);
    }

    // Committed text goes through the same filter, with one refusal per character: three
    // full-width digits give 3, and "3a4" gives 1 while "34" is still added. Text that is only
    // being composed is not part of Text() and is not judged yet.
    void whatAnInputMethodCommitsPassesTheFilter_data() {
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("refusals");
        QTest::newRow("digits") << ""
                                << "120"
                                << "12120" << 0;
        QTest::newRow("full-width digits")
            << "" << QString::fromUtf8("\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x90") << "12" << 3;
        QTest::newRow("a letter among digits") << ""
                                               << "3a4"
                                               << "1234" << 1;
        QTest::newRow("Japanese text") << "" << QString::fromUtf8("\xE5\xBC\x93") << "12" << 1;
        QTest::newRow("composing only") << QString::fromUtf8("\xEF\xBC\x91") << ""
                                        << "12" << 0;
    }

    void whatAnInputMethodCommitsPassesTheFilter() {
        QFETCH(QString, preedit);
        QFETCH(QString, commit);
        QFETCH(QString, after);
        QFETCH(int, refusals);
        FieldWindow at;
        // Checked on its own because the event below is sent directly and would arrive without the
        // attribute, whereas the system offers input methods only to widgets that have it.
        QVERIFY(at.field->testAttribute(Qt::WA_InputMethodEnabled));
        QSignalSpy changes(at.field, &NumberField::changed);
        QSignalSpy refused(at.field, &NumberField::refused);
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
        QCOMPARE(at.field->Text(), after);
        QCOMPARE(refused.count(), refusals);
        // A commit is one change however many characters it adds: "120" turns "12" into "12120"
        // with a single signal.
        QCOMPARE(changes.count(), after == QLatin1String("12") ? 0 : 1);
    }

    // SC_None stands for a release over the text.
    void aClickStepsWhenReleasedOverTheButton_data() {
        QTest::addColumn<QStyle::SubControl>("pressed");
        QTest::addColumn<QStyle::SubControl>("released");
        QTest::addColumn<QString>("after");
        QTest::newRow("up") << QStyle::SC_SpinBoxUp << QStyle::SC_SpinBoxUp << "17";
        QTest::newRow("down") << QStyle::SC_SpinBoxDown << QStyle::SC_SpinBoxDown << "7";
        QTest::newRow("up, released over the text")
            << QStyle::SC_SpinBoxUp << QStyle::SC_None << "12";
        QTest::newRow("up, released over down")
            << QStyle::SC_SpinBoxUp << QStyle::SC_SpinBoxDown << "12";
    }

    // The press takes the focus but does not step; the step comes with the release, and only over
    // the button that was pressed. Released over the other button, the click steps in neither
    // direction.
    void aClickStepsWhenReleasedOverTheButton() {
        QFETCH(QStyle::SubControl, pressed);
        QFETCH(QStyle::SubControl, released);
        QFETCH(QString, after);
        FieldWindow at;
        // Moved away first, so that the check after the press shows the press itself bringing the
        // focus to the field.
        at.other->setFocus();
        const QPoint releasePoint =
            released == QStyle::SC_None ? QPoint(5, 15) : ButtonCentre(at.field, released);
        QTest::mousePress(at.field, Qt::LeftButton, {}, ButtonCentre(at.field, pressed));
        QVERIFY(at.field->hasFocus());
        QCOMPARE(at.field->Text(), QStringLiteral("12"));
        QTest::mouseMove(at.field, releasePoint);
        QTest::mouseRelease(at.field, Qt::LeftButton, {}, releasePoint);
        QCOMPARE(at.field->Text(), after);
    }

    // Holding the button steps by itself, and the release adds one more step. The bounds of 395
    // and 95 lie 5 ms under the nominal times, and no upper limit is set.
    void aHeldButtonRepeatsAfter400msThenEvery100ms() {
        FieldWindow at;
        const QPoint up = ButtonCentre(at.field, QStyle::SC_SpinBoxUp);
        QElapsedTimer held;
        QList<qint64> stepTimes;
        connect(at.field, &NumberField::changed, this, [&] { stepTimes << held.elapsed(); });
        // Started before the press, so a measured time cannot come out shorter than the time the
        // button was really held.
        held.start();
        QTest::mousePress(at.field, Qt::LeftButton, {}, up);
        QTRY_VERIFY_WITH_TIMEOUT(stepTimes.size() >= 2, 5000);
        // Timers never fire early; a busy machine only makes them late.
        QVERIFY2(stepTimes[0] >= 395, qPrintable(QString::number(stepTimes[0])));
        QVERIFY2(stepTimes[1] - stepTimes[0] >= 95,
                 qPrintable(QString::number(stepTimes[1] - stepTimes[0])));
        // Released over the button: one step more than the held steps gave.
        const std::int32_t whileHeld = at.field->Value();
        // No events are processed between reading the value and the count, so the two belong
        // together. Two held steps, for example, give 12 + 5 * 2 = 22, and the release then makes
        // it 27.
        const qsizetype stepsWhileHeld = stepTimes.size();
        QCOMPARE(whileHeld, 12 + 5 * static_cast<std::int32_t>(stepsWhileHeld));
        QTest::mouseRelease(at.field, Qt::LeftButton, {}, up);
        QCOMPARE(at.field->Value(), whileHeld + 5);
        // Longer than two repeat intervals, so a repeat that went on after the release would show
        // up in the count.
        QTest::qWait(250);
        QCOMPARE(stepTimes.size(), stepsWhileHeld + 1);
    }

    // Leaving the button suspends the repeat without ending the press: back over the button, still
    // held, it steps again.
    void aHeldButtonPausesWhileThePointerIsOffIt() {
        FieldWindow at;
        const QPoint up = ButtonCentre(at.field, QStyle::SC_SpinBoxUp);
        const QPoint text(5, 15);
        QSignalSpy changes(at.field, &NumberField::changed);
        QTest::mousePress(at.field, Qt::LeftButton, {}, up);
        QTest::mouseMove(at.field, text);
        // Longer than the 400 ms delay plus one 100 ms interval, so a repeat that ignored the
        // pointer would have stepped by now.
        QTest::qWait(600);
        QCOMPARE(changes.count(), 0);
        QTest::mouseMove(at.field, up);
        QTRY_VERIFY_WITH_TIMEOUT(changes.count() > 0, 5000);
        QTest::mouseMove(at.field, text);
        // Read after the pointer has left, so it includes every step made over the button. The
        // release over the text must add none.
        const std::int32_t whenLeft = at.field->Value();
        QTest::mouseRelease(at.field, Qt::LeftButton, {}, text);
        QCOMPARE(at.field->Value(), whenLeft);
    }

    // By default a spin box corrects unfinished input when it loses the focus. Here "-", which
    // reads as 0, has to stay as it was entered.
    void leavingTheFieldCorrectsNothing() {
        QWidget window;
        auto* field = new NumberField(1, &window);
        auto* other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        // Waits for an active window, not just a visible one, because hasFocus() is true only in
        // the active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        PasteText(field, QStringLiteral("-"));
        QVERIFY(field->hasFocus());
        other->setFocus();
        QVERIFY(other->hasFocus());
        QCOMPARE(field->Text(), QStringLiteral("-"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(NumberFieldTest)
#include "NumberFieldTest.moc"
