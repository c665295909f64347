// What the main window does: the first start, picking a weapon, every input
// running a pass, the fields' steps, empty results, the order of Tab, the
// selection on focus, an unreadable weapon file, and the weapon names as the
// file's bytes. How the window looks is MainWindowLookTest.
#include "WindowFixture.h"

#include "ErrorBox.h"
#include "SystemCodePage.h"
#include "UnopenableFile.h"

#include <QFile>
#include <QSignalSpy>

namespace {

// The control that owns the focus widget (a number field's inner edit box
// belongs to the field).
QString FocusedControl() {
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        const QString name = w->objectName();
        // "SpinEdit" does not begin with "Edit", so the number fields need a test of their own.
        if (name.startsWith(QLatin1String("Edit")) || name.startsWith(QLatin1String("SpinEdit")) ||
            name.startsWith(QLatin1String("CheckBox")) || name == QLatin1String("ComboBox1")) {
            return name;
        }
    }
    // Reached when nothing has the focus or no ancestor has a known name; a comparison then fails
    // with a readable word in its output.
    return QStringLiteral("<none>");
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name. Each test builds its own WindowFixture, writes the files it needs
// into the fixture's folder and only then calls Start, because the window reads the weapon file as
// it starts.
class MainWindowBehaviourTest : public QObject {
    Q_OBJECT

  private slots:
    void aFirstStartWithoutFilesShowsNothingCalculated() {
        WindowFixture window;
        TForm1& form = window.Start();
        QCOMPARE(form.ComboBox1->count(), 0);
        QCOMPARE(form.Label19->text(), QStringLiteral("0"));
        for (NumberField* field :
             {form.SpinEdit1, form.SpinEdit3, form.SpinEdit4, form.SpinEdit5, form.SpinEdit6}) {
            QCOMPARE(field->Text(), QStringLiteral("0"));
        }
        QVERIFY(!form.CheckBox1->isChecked());
        QVERIFY(!form.CheckBox2->isChecked());
        // The texts of the sixteen boxes come joined by blanks, so empty boxes leave only blanks,
        // which are trimmed away.
        QCOMPARE(window.RequirementTexts().trimmed(), QString());
        QCOMPARE(form.Edit17->text(), QString());
        // Starting up is no pass in itself; the tests below count from here.
        QCOMPARE(form.RecalculationCount(), 0);
        QVERIFY(window.dialogs.Shown().isEmpty());
    }

    void aWeaponFileAloneListsItsWeaponsWithNothingSelected() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        QCOMPARE(ComboEntries(form),
                 (QStringList{"Shortbow", "Long Bow", "Crossbow", "Cannon", "Sling"}));
        // Qt's index for no current entry: the first weapon must not be chosen merely because it
        // was added first.
        QCOMPARE(form.ComboBox1->currentIndex(), -1);
        QCOMPARE(form.Label19->text(), QStringLiteral("0"));
        QCOMPARE(form.RecalculationCount(), 0);
        QCOMPARE(window.RequirementTexts().trimmed(), QString());

        // A weapon with an empty name answers for "no weapon selected".
        WindowFixture unnamed;
        // The second line has an empty first field. Nothing is picked, yet the label shows its 45
        // rather than the 0 of a file without such a line.
        unnamed.folder.Write("kesp.txt", "Bow,30\r\n,45\r\n");
        QCOMPARE(unnamed.Start().Label19->text(), QStringLiteral("45"));
    }

    void pickingAWeaponShowsItsBaseSpeedAndRecalculates() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        PickWeapon(form, 0);
        QCOMPARE(form.Label19->text(), QStringLiteral("30"));
        // The boxes run from the fastest row, 1.25, to the slowest, 5.00, in steps of 0.25, so the
        // requirements fall from left to right.
        QCOMPARE(window.RequirementTexts(),
                 QStringLiteral("234 197 167 143 123 106 91 78 67 57 49 41 34 27 22 16"));
        QCOMPARE(form.Edit17->text(), QString()); // stamina 0 meets no row
        QCOMPARE(form.RecalculationCount(), 1);

        PickWeapon(form, 1);
        QCOMPARE(form.Label19->text(), QStringLiteral("60"));
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("67"));
        // Stamina 0 is enough from the seventh row on: 1.25 + 6 x 0.25 = 2.75.
        QCOMPARE(form.Edit17->text(), QStringLiteral("2.75"));
        QCOMPARE(form.RecalculationCount(), 2);

        // Type-ahead: the first entry that begins with the letters typed.
        QTest::keyClicks(form.ComboBox1, QStringLiteral("cr"));
        // Lower-case letters find the capitalised name, and the second letter rules out Cannon.
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("Crossbow"));
        QCOMPARE(form.Label19->text(), QStringLiteral("20"));
    }

    void everyInputChangeRunsAPass() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        PickWeapon(form, 1); // Long Bow, base speed 60
        // Picking the weapon has already run a pass, so the checks below compare against the count
        // at this point.
        int passes = form.RecalculationCount();

        form.SpinEdit3->stepBy(1); // weapon +5: 62, not 63
        QCOMPARE(form.RecalculationCount(), ++passes);
        QCOMPARE(window.RequirementTexts(), QStringLiteral("62 44 30 18 8 0 0 0 0 0 0 0 0 0 0 0"));

        form.SpinEdit3->stepBy(-1);
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        // Two passes: the step back to 0 and the tick.
        QCOMPARE(form.RecalculationCount(), passes += 2);
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("52")); // 66

        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        // Clearing the box takes its ten per cent away again: the speed falls from 66 to 60, and
        // the first requirement returns to 67.
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("67"));

        PasteText(form.SpinEdit1, QStringLiteral("30"));
        QCOMPARE(form.Edit17->text(), QStringLiteral("2.00"));
        PasteText(form.SpinEdit6, QStringLiteral("50"));
        QCOMPARE(form.Edit17->text(), QStringLiteral("2.00")); // the potion is not used yet
        form.CheckBox2->setFocus();
        QTest::keyClick(form.CheckBox2, Qt::Key_Space);
        QVERIFY(form.CheckBox2->isChecked());
        // Half of 30 is added, 30 + 15 = 45, which is enough for the next faster row.
        QCOMPARE(form.Edit17->text(), QStringLiteral("1.75")); // 45 raised stamina
        // Four passes since the last count: the first box cleared, 30 pasted, 50 pasted and the
        // second box ticked. The 50 counts although it changed no result.
        QCOMPARE(form.RecalculationCount(), passes + 4);

        PasteText(form.SpinEdit4, QStringLiteral("5"));
        PasteText(form.SpinEdit5, QStringLiteral("-5"));
        // +5 and -5 add up to 0, so the first requirement is that of the bare base speed.
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("67"));
        QCOMPARE(form.RecalculationCount(), passes + 6);
        QVERIFY(window.dialogs.Shown().isEmpty());
    }

    // The Up key steps each field of the window by its own step: the stamina
    // by 1, the four speed additions by 5.
    void eachFieldStepsByItsOwnStep_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("step");
        QTest::newRow("stamina") << QStringLiteral("SpinEdit1") << 1;
        QTest::newRow("weapon") << QStringLiteral("SpinEdit3") << 5;
        QTest::newRow("equip") << QStringLiteral("SpinEdit4") << 5;
        QTest::newRow("accessory") << QStringLiteral("SpinEdit5") << 5;
        QTest::newRow("pot") << QStringLiteral("SpinEdit6") << 5;
    }

    void eachFieldStepsByItsOwnStep() {
        QFETCH(QString, field);
        QFETCH(int, step);
        WindowFixture window;
        window.Start();
        auto* number = window.Find<NumberField>(field);
        // Find looks a control up by its name; a null pointer must end the test here, before the
        // field is used.
        QVERIFY(number != nullptr);
        // 12 is no multiple of 5, so the check also shows that a step adds to the value and
        // doesn't round it to a multiple: 17, not 15.
        PasteText(number, QStringLiteral("12"));
        number->setFocus();
        QTest::keyClick(number, Qt::Key_Up);
        QCOMPARE(number->Text(), QString::number(12 + step));
    }

    void aZeroAdjustedSpeedEmptiesEveryBoxWithoutAnError() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        PickWeapon(form, 0);
        PasteText(form.SpinEdit1, QStringLiteral("500"));
        // 500 is more than the first requirement, 234, so the fastest row is shown. The box thus
        // holds a text that the next change has to clear.
        QCOMPARE(form.Edit17->text(), QStringLiteral("1.25"));

        PasteText(form.SpinEdit3, QStringLiteral("-100")); // factor 0: adjusted speed 0
        QCOMPARE(window.RequirementTexts().trimmed(), QString());
        QCOMPARE(form.Edit17->text(), QString());
        PickWeapon(form, 3); // Cannon, base speed 0
        QCOMPARE(window.RequirementTexts().trimmed(), QString());
        QVERIFY(window.dialogs.Shown().isEmpty());

        // The addition outlives the change of weapon, so a weapon with a base speed of 30 still
        // has an adjusted speed of 0.
        PickWeapon(form, 0);
        QCOMPARE(window.RequirementTexts().trimmed(), QString()); // still -100 %
        PasteText(form.SpinEdit3, QStringLiteral("0"));
        // Nothing of the empty state may linger: the same inputs as at the start give the same
        // 234.
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("234"));
    }

    void aStaminaThatMeetsNoRowEmptiesTheSpeedBox() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        PickWeapon(form, 0);
        PasteText(form.SpinEdit1, QStringLiteral("100"));
        // 100 meets the seventh requirement, 91, but not the sixth, 106.
        QCOMPARE(form.Edit17->text(), QStringLiteral("2.75"));
        // One less than the last requirement, 16, so even the slowest row is out of reach. Further
        // down, 16 itself meets it: the limit is inclusive.
        PasteText(form.SpinEdit1, QStringLiteral("15"));
        QCOMPARE(form.Edit17->text(), QString());
        // What is left in the field while a negative number is being typed; it must not show a
        // speed either.
        PasteText(form.SpinEdit1, QStringLiteral("-"));
        QCOMPARE(form.Edit17->text(), QString());
        PasteText(form.SpinEdit1, QStringLiteral("16"));
        QCOMPARE(form.Edit17->text(), QStringLiteral("5.00"));
    }

    void tabWalksTheControlsInOrderAndWraps() {
        WindowFixture window;
        TForm1& form = window.Start();
        QStringList expected = {"SpinEdit3", "SpinEdit4", "SpinEdit5", "SpinEdit6"};
        for (int i = 1; i <= 16; ++i) {
            expected << QStringLiteral("Edit%1").arg(i);
        }
        expected << "CheckBox1"
                 << "SpinEdit1"
                 << "Edit17"
                 << "CheckBox2"
                 << "ComboBox1";
        // The walk starts here, and a name is noted after each Tab, so the starting control stands
        // last in the expected list. Reaching it proves that the order wraps.
        QCOMPARE(FocusedControl(), QStringLiteral("ComboBox1"));
        QStringList walked;
        for (int i = 0; i < expected.size(); ++i) {
            // The key goes to whichever widget has the focus at that moment, since each Tab moves
            // it on.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << FocusedControl();
        }
        QCOMPARE(walked, expected);

        QStringList back;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back << FocusedControl();
        }
        // Backwards from ComboBox1 the first stop is the one before it, CheckBox2. The reversed
        // list therefore skips its own first entry, ComboBox1, which is appended as the last stop.
        QStringList reversed(expected.rbegin() + 1, expected.rend());
        reversed << "ComboBox1";
        QCOMPARE(back, reversed);
        // Start is called to open the window; the reference it returns is not read otherwise.
        Q_UNUSED(form);
    }

    // A number field or a text box that receives the focus selects its whole
    // text, so that what is typed next replaces it; only a mouse press inside
    // it places the cursor instead.
    void theWholeTextIsSelectedOnEveryFocusGainButAMousePress_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("wholeText");
        // Two number fields and two text boxes, each with the four ways that select and the mouse
        // press that doesn't: twenty rows.
        for (const char* control : {"SpinEdit3", "SpinEdit1", "Edit1", "Edit17"}) {
            for (const char* way : {"Tab", "Shift+Tab", "window activation", "error box"}) {
                QTest::addRow("%s, %s", control, way)
                    << QString::fromLatin1(control) << QString::fromLatin1(way) << true;
            }
            QTest::addRow("%s, mouse press", control)
                << QString::fromLatin1(control) << QStringLiteral("mouse press") << false;
        }
    }

    void theWholeTextIsSelectedOnEveryFocusGainButAMousePress() {
        QFETCH(QString, control);
        QFETCH(QString, way);
        QFETCH(bool, wholeText);
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        PickWeapon(form, 1);
        // With a weapon picked, these two values also fill Edit1 and Edit17, so each of the four
        // controls has a text to select.
        PasteText(form.SpinEdit3, QStringLiteral("10"));
        PasteText(form.SpinEdit1, QStringLiteral("100"));
        QWidget* target = window.Find(control);
        // A text box is itself the line edit; a number field holds one as a child, and the
        // selection has to be read from that.
        auto* edit = qobject_cast<QLineEdit*>(target);
        if (edit == nullptr) {
            edit = target->findChild<QLineEdit*>();
        }
        // With an empty text the final comparison would hold whether or not anything was selected.
        QVERIFY(!edit->text().isEmpty());
        // The cursor at the end, nothing selected.
        const auto leaveCursorAtEnd = [&] {
            // The mouse reason is the one that doesn't select the text. A selection seen at the
            // end can then only come from the way under test.
            target->setFocus(Qt::MouseFocusReason);
            edit->end(false);
            QVERIFY(!edit->hasSelectedText());
        };
        if (way == QLatin1String("Tab") || way == QLatin1String("Shift+Tab")) {
            const bool forwards = way == QLatin1String("Tab");
            // For Tab the walk has to start at the widget before the target, for Shift+Tab at the
            // one after it.
            QWidget* from = forwards ? target->previousInFocusChain() : target->nextInFocusChain();
            // The focus chain also holds widgets that Tab doesn't stop at and widgets that pass
            // their focus to a proxy. Starting from one of those, the key press would not lead
            // from a real stop to the target.
            while (from->focusProxy() != nullptr || !(from->focusPolicy() & Qt::TabFocus)) {
                from = forwards ? from->previousInFocusChain() : from->nextInFocusChain();
            }
            leaveCursorAtEnd();
            // The focus has to leave the target first, or the key would move away from it instead
            // of onto it.
            from->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(QApplication::focusWidget(), forwards ? Qt::Key_Tab : Qt::Key_Backtab,
                            forwards ? Qt::NoModifier : Qt::ShiftModifier);
        } else if (way == QLatin1String("window activation")) {
            // The target keeps the focus within its window. When the window is activated again, Qt
            // gives the focus back to it, with no key or click involved.
            leaveCursorAtEnd();
            QWidget other;
            other.setGeometry(form.geometry().translated(40, 40));
            other.show();
            other.activateWindow();
            // Activation arrives through the event loop. Without this wait the form might be
            // activated again before it had lost the activation, and no focus gain would take
            // place.
            QVERIFY(QTest::qWaitForWindowActive(&other));
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
        } else if (way == QLatin1String("error box")) {
            leaveCursorAtEnd();
            ShowErrorBox(&form, "Disk full");
            // The box adds the closing period to "Disk full".
            QCOMPARE(window.dialogs.TakeTexts(), QStringList{"Disk full."});
            // A window manager gives the activation back to the window that
            // the box belonged to; the offscreen platform has none.
            if (!QTest::qWaitForWindowActive(&form, 500)) {
                form.activateWindow();
            }
        } else {
            // The press has to be what brings the focus, so another control holds it beforehand.
            form.ComboBox1->setFocus();
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        }
        // The focus may arrive only after further events, so the check is repeated for a while.
        // For a number field either the field or its inner edit box may report it.
        QTRY_VERIFY(edit->hasFocus() || target->hasFocus());
        QCOMPARE(edit->selectedText(), wholeText ? edit->text() : QString());
    }

    void aWeaponFileThatCannotBeOpenedIsReportedAndTheWindowStillOpens() {
        WindowFixture window;
        const std::string path = window.folder.PathOf("kesp.txt");
        // It has to exist before Start, which reads the file. Being declared after the fixture, it
        // lasts to the end of the test and is destroyed before the fixture.
        sovrell::testing::UnopenableFile unopenable(path);
        TForm1& form = window.Start();
        window.ExpectOneErrorBoxNaming(path);
        QCOMPARE(form.ComboBox1->count(), 0);
        // A file that is absent leaves "0" here; one that can't be opened leaves "xxx".
        QCOMPARE(form.Label19->text(), QStringLiteral("xxx"));
        QVERIFY(form.isVisible());

        // The window works on: a change recalculates (no weapon: nothing to show).
        PasteText(form.SpinEdit1, QStringLiteral("5"));
        // The change is the first pass: the failed start ran none.
        QCOMPARE(form.RecalculationCount(), 1);
    }

    void weaponNamesStayTheBytesOfTheFile() {
        WindowFixture window;
        // Not valid UTF-8, and a Japanese name.
        window.folder.Write("kesp.txt", "\xFF\xFE"
                                        "Bow,45\r\n\xE5\xBC\x93,33\r\n\xFF\xFD"
                                        "Bow,50\r\n");
        TForm1& form = window.Start();
        QCOMPARE(form.ComboBox1->itemText(1), QString::fromUtf8("\xE5\xBC\x93"));
        PickWeapon(form, 0);
        // The first and third names differ only in their second byte, 0xFE or 0xFD, and neither is
        // valid UTF-8. A lookup by displayed text could take one for the other; by bytes, each
        // finds its own speed, 45 and 50.
        QCOMPARE(form.ComboBox1->SelectedName(), std::string("\xFF\xFE"
                                                             "Bow"));
        QCOMPARE(form.Label19->text(), QStringLiteral("45"));
        PickWeapon(form, 2);
        QCOMPARE(form.Label19->text(), QStringLiteral("50"));
        PickWeapon(form, 1);
        QCOMPARE(form.Label19->text(), QStringLiteral("33"));
    }

    // The window tests run where names that are not UTF-8 show in code page
    // 932: in a UTF-8 locale on Linux, with LC_ALL=ja_JP.UTF-8 under Wine.
    void eachNameShowsInItsEncodingAndIsSavedAsItsBytes_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("Long Bow") << QStringLiteral("Long Bow");
        QTest::newRow("UTF-8 Japanese")
            << QByteArray("\xE9\x95\xB7\xE5\xBC\x93") << QStringLiteral("\u9577\u5F13");
        // Other bytes, but the same two characters as in the row above: the encoding is judged
        // from the name itself.
        QTest::newRow("Shift-JIS Japanese")
            << QByteArray("\x92\xB7\x8B\x7C") << QStringLiteral("\u9577\u5F13");
        // 0x5C alone is the ASCII backslash. Here it is the second half of a two-byte character,
        // 0x95 0x5C, and has to stay joined to the byte before it.
        QTest::newRow("Shift-JIS half-width kana and a trail byte 0x5C")
            << QByteArray("\xB8\xDB\xBD\xCE\xDE\xB3\x95\x5C")
            << QStringLiteral("\uFF78\uFF9B\uFF7D\uFF8E\uFF9E\uFF73\u8868");
        // In code page 932 the byte 0xE9 begins a two-byte character and takes the next letter
        // with it, so the l and the g vanish from the shown text.
        QTest::newRow("Latin-1 bytes, read as code page 932")
            << QByteArray("Arc \xE9l\xE9gant") << QStringLiteral("Arc \u99D8\u99AEant");
    }

    void eachNameShowsInItsEncodingAndIsSavedAsItsBytes() {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        // The bytes 0x82 0xA0 are one hiragana letter in code page 932. On a system set up
        // otherwise the Shift-JIS rows would fail for a reason that has nothing to do with the
        // window, so the test stops here and says why.
        QVERIFY2(FromSystemCodePage("\x82\xA0") == QStringLiteral("\u3042"),
                 "names that are not UTF-8 must show in code page 932 here");
        const std::string bytes = name.toStdString();
        WindowFixture window;
        // The name is quoted because some of the names contain a blank, which would split the line
        // into three fields and leave the weapon out.
        window.folder.Write("kesp.txt", "Sling,50\r\n\"" + bytes + "\",33\r\n");
        TForm1& form = window.Start();
        QCOMPARE(ComboEntries(form), (QStringList{"Sling", shown}));
        PickWeapon(form, 1);
        QCOMPARE(form.ComboBox1->currentText(), shown);
        QCOMPARE(form.Label19->text(), QStringLiteral("33"));
        // The settings are written on closing, so kesp.ini can be read only after this.
        QVERIFY(form.close());
        // The name is saved as the bytes of the weapon file, without the quotes, whatever text was
        // shown for it.
        QCOMPARE(window.folder.Read("kesp.ini"),
                 "LASTSELECT=" + bytes +
                     "\r\nPCSTAMINA=0\r\nWEAPONADD=0\r\nEQUIPADD=0\r\nACCADD=0\r\nPOTADD=0\r\n");

        // A second start in the same folder reads the saved settings. The weapon must be selected
        // again without being picked.
        TForm1& again = window.Start();
        QCOMPARE(again.ComboBox1->SelectedName(), bytes);
        QCOMPARE(again.ComboBox1->currentText(), shown);
        QCOMPARE(again.Label19->text(), QStringLiteral("33"));
        QVERIFY(window.dialogs.Shown().isEmpty());
    }

    // The sample that comes with the program is UTF-8; every system shows it
    // as such, whatever its own code page.
    void theSampleWeaponFileShowsEveryNameAsWritten() {
        // The leading colon names a file in the program's Qt resources. It is copied into the
        // folder as kesp.txt, so it is read as a user's own file would be.
        QFile sample(QStringLiteral(":/sample/kesp.txt"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        WindowFixture window;
        window.folder.Write("kesp.txt", sample.readAll().toStdString());
        TForm1& form = window.Start();
        QCOMPARE(ComboEntries(form),
                 (QStringList{"Shortbow", "Longbow", "Hunting Bow", "Crossbow", "Heavy Crossbow",
                              "Sling", "Throwing Knives", QStringLiteral("\u5F13")}));
    }
};

// This supplies main. The class is declared in a source file, so the code that moc generates for
// it has to be included below.
QTEST_MAIN(MainWindowBehaviourTest)
#include "MainWindowBehaviourTest.moc"
