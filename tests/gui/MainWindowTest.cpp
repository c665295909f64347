#include "WindowFixture.h"

#include "ErrorBox.h"
#include "ShownName.h"
#include "UnopenableFile.h"
#include "WindowFont.h"

#include <QAccessible>
#include <QFile>
#include <QGroupBox>
#include <QScreen>
#include <QSignalSpy>

namespace {

const char* const kSampleWeapons = "; name and base speed\r\n"
                                   "Shortbow,30\r\n"
                                   "\"Long Bow\" 60\r\n"
                                   "Crossbow,20\r\n"
                                   "Cannon,0\r\n"
                                   "Sling,50\r\n";

QStringList ComboEntries(const TForm1& form) {
    QStringList entries;
    for (int i = 0; i < form.ComboBox1->count(); ++i) {
        entries << form.ComboBox1->itemText(i);
    }
    return entries;
}

TForm1& StartWithSampleWeapons(WindowFixture& window) {
    window.folder.Write("kesp.txt", kSampleWeapons);
    return window.Start();
}

// Selects the entry with the keyboard, as a user does.
void PickWeapon(TForm1& form, int position) {
    form.ComboBox1->setFocus();
    int current = form.ComboBox1->currentIndex();
    if (current < 0) {
        QTest::keyClick(form.ComboBox1, Qt::Key_Down);
        current = 0;
    }
    while (current < position) {
        QTest::keyClick(form.ComboBox1, Qt::Key_Down);
        ++current;
    }
    while (current > position) {
        QTest::keyClick(form.ComboBox1, Qt::Key_Up);
        --current;
    }
}

// The control that owns the focus widget (a number field's inner edit box
// belongs to the field).
QString FocusedControl() {
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (name.startsWith(QLatin1String("Edit")) || name.startsWith(QLatin1String("SpinEdit")) ||
            name.startsWith(QLatin1String("CheckBox")) || name == QLatin1String("ComboBox1")) {
            return name;
        }
    }
    return QStringLiteral("<none>");
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void theWindowHasItsControlsPlacesAndColours() {
        WindowFixture window;
        TForm1& form = window.Start();
        QCOMPARE(form.windowTitle(), QStringLiteral("Sovrell"));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        const double scale = LayoutScale(form.font());
        QCOMPARE(form.size(), QSize(qRound(433 * scale), qRound(306 * scale)));
        const QRect screen = form.screen()->geometry();
        // The window with its frame stands in the middle of the screen. (The
        // offscreen platform draws no frame; a window manager that adds one
        // later moves the window by that frame's width at most.)
        const QPoint offCentre = form.frameGeometry().center() - screen.center();
        QVERIFY2(offCentre.manhattanLength() <= 8,
                 qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));

        QStringList names = {"GroupBox1", "GroupBox2", "GroupBox3", "GroupBox4", "ComboBox1",
                             "CheckBox1", "CheckBox2", "SpinEdit1", "SpinEdit3", "SpinEdit4",
                             "SpinEdit5", "SpinEdit6", "Edit17"};
        for (int i = 1; i <= 26; ++i) {
            names << QStringLiteral("Label%1").arg(i);
        }
        for (int i = 1; i <= 16; ++i) {
            names << QStringLiteral("Edit%1").arg(i);
        }
        QCOMPARE(names.size(), 55);
        for (const QString& name : names) {
            QVERIFY2(window.Find(name) != nullptr, qPrintable(name));
        }

        const std::pair<const char*, const char*> captions[] = {{"GroupBox1", "Weapon"},
                                                                {"GroupBox2", "Additional speed"},
                                                                {"GroupBox3", "Attach speed list"},
                                                                {"GroupBox4", "player"},
                                                                {"Label1", "Stamina"},
                                                                {"Label18", "Base speed"},
                                                                {"Label20", "Speed"},
                                                                {"Label21", "Weapon"},
                                                                {"Label22", "Equip"},
                                                                {"Label23", "Accessory"},
                                                                {"Label24", "Pot"},
                                                                {"Label2", "1.25"},
                                                                {"Label7", "2.50"},
                                                                {"Label17", "5.00"},
                                                                {"CheckBox1", "Divine Fury"},
                                                                {"CheckBox2", "Use Pot"}};
        for (const auto& [name, caption] : captions) {
            const QWidget* control = window.Find(QLatin1String(name));
            QString text;
            if (auto* group = qobject_cast<const QGroupBox*>(control)) {
                text = group->title();
            } else if (auto* label = qobject_cast<const QLabel*>(control)) {
                text = label->text();
            } else if (auto* box = qobject_cast<const QCheckBox*>(control)) {
                text = box->text();
            }
            QCOMPARE(text, QLatin1String(caption));
        }

        // Speed row 7 (2.75) stands in column 1, line 2.
        const QWidget* edit7 = window.Find(QStringLiteral("Edit7"));
        QCOMPARE(edit7->parentWidget(), static_cast<QWidget*>(form.GroupBox3));
        QCOMPARE(edit7->geometry(), QRect(qRound(136 * scale), qRound(72 * scale),
                                          qRound(49 * scale), qRound(20 * scale)));
        const QColor columns[] = {{166, 202, 240}, {192, 220, 192}, {0, 128, 128}, {0, 128, 0}};
        for (int row = 0; row < 16; ++row) {
            QCOMPARE(form.RequirementBoxes[static_cast<std::size_t>(row)]->palette().color(
                         QPalette::Base),
                     columns[row / 4]);
            QVERIFY(form.RequirementBoxes[static_cast<std::size_t>(row)]->isReadOnly());
        }
        QVERIFY(form.Edit17->isReadOnly());
        QVERIFY(form.Label19->font().bold());
        QCOMPARE(form.Label19->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(form.ComboBox1->maxVisibleItems(), 8);
        QVERIFY(!form.ComboBox1->isEditable());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.ComboBox1));
        QVERIFY(window.dialogs.Shown().isEmpty());
    }

    void aScreenReaderNamesEveryInputAndResult() {
        WindowFixture window;
        TForm1& form = window.Start();
        const std::pair<QWidget*, const char*> named[] = {{form.ComboBox1, "Weapon"},
                                                          {form.SpinEdit1, "Stamina"},
                                                          {form.SpinEdit3, "Weapon"},
                                                          {form.SpinEdit4, "Equip"},
                                                          {form.SpinEdit5, "Accessory"},
                                                          {form.SpinEdit6, "Pot"},
                                                          {form.Edit17, "Speed"},
                                                          {form.RequirementBoxes[0], "1.25"},
                                                          {form.RequirementBoxes[15], "5.00"},
                                                          {form.CheckBox1, "Divine Fury"},
                                                          {form.CheckBox2, "Use Pot"}};
        for (const auto& [control, name] : named) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible != nullptr);
            QCOMPARE(accessible->text(QAccessible::Name), QLatin1String(name));
        }
    }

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
        QCOMPARE(window.RequirementTexts().trimmed(), QString());
        QCOMPARE(form.Edit17->text(), QString());
        QCOMPARE(form.RecalculationCount(), 0);
        QVERIFY(window.dialogs.Shown().isEmpty());
    }

    void aWeaponFileAloneListsItsWeaponsWithNothingSelected() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        QCOMPARE(ComboEntries(form),
                 (QStringList{"Shortbow", "Long Bow", "Crossbow", "Cannon", "Sling"}));
        QCOMPARE(form.ComboBox1->currentIndex(), -1);
        QCOMPARE(form.Label19->text(), QStringLiteral("0"));
        QCOMPARE(form.RecalculationCount(), 0);
        QCOMPARE(window.RequirementTexts().trimmed(), QString());

        // A weapon with an empty name answers for "no weapon selected".
        WindowFixture unnamed;
        unnamed.folder.Write("kesp.txt", "Bow,30\r\n,45\r\n");
        QCOMPARE(unnamed.Start().Label19->text(), QStringLiteral("45"));
    }

    void pickingAWeaponShowsItsBaseSpeedAndRecalculates() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        PickWeapon(form, 0);
        QCOMPARE(form.Label19->text(), QStringLiteral("30"));
        QCOMPARE(window.RequirementTexts(),
                 QStringLiteral("234 197 167 143 123 106 91 78 67 57 49 41 34 27 22 16"));
        QCOMPARE(form.Edit17->text(), QString()); // stamina 0 meets no row
        QCOMPARE(form.RecalculationCount(), 1);

        PickWeapon(form, 1);
        QCOMPARE(form.Label19->text(), QStringLiteral("60"));
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("67"));
        QCOMPARE(form.Edit17->text(), QStringLiteral("2.75"));
        QCOMPARE(form.RecalculationCount(), 2);

        // Type-ahead: the first entry that begins with the letters typed.
        QCOMPARE(QApplication::keyboardInputInterval(), 500);
        QTest::keyClicks(form.ComboBox1, QStringLiteral("cr"));
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("Crossbow"));
        QCOMPARE(form.Label19->text(), QStringLiteral("20"));
    }

    void everyInputChangeRunsAPass() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        PickWeapon(form, 1); // Long Bow, base speed 60
        int passes = form.RecalculationCount();

        form.SpinEdit3->stepBy(1); // weapon +5: 62, not 63
        QCOMPARE(form.RecalculationCount(), ++passes);
        QCOMPARE(window.RequirementTexts(), QStringLiteral("62 44 30 18 8 0 0 0 0 0 0 0 0 0 0 0"));

        form.SpinEdit3->stepBy(-1);
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        QCOMPARE(form.RecalculationCount(), passes += 2);
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("52")); // 66

        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("67"));

        PasteText(form.SpinEdit1, QStringLiteral("30"));
        QCOMPARE(form.Edit17->text(), QStringLiteral("2.00"));
        PasteText(form.SpinEdit6, QStringLiteral("50"));
        QCOMPARE(form.Edit17->text(), QStringLiteral("2.00")); // the potion is not used yet
        form.CheckBox2->setFocus();
        QTest::keyClick(form.CheckBox2, Qt::Key_Space);
        QVERIFY(form.CheckBox2->isChecked());
        QCOMPARE(form.Edit17->text(), QStringLiteral("1.75")); // 45 raised stamina
        QCOMPARE(form.RecalculationCount(), passes + 4);

        PasteText(form.SpinEdit4, QStringLiteral("5"));
        PasteText(form.SpinEdit5, QStringLiteral("-5"));
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("67"));
        QCOMPARE(form.RecalculationCount(), passes + 6);
        QVERIFY(window.dialogs.Shown().isEmpty());
    }

    void aZeroAdjustedSpeedEmptiesEveryBoxWithoutAnError() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        PickWeapon(form, 0);
        PasteText(form.SpinEdit1, QStringLiteral("500"));
        QCOMPARE(form.Edit17->text(), QStringLiteral("1.25"));

        PasteText(form.SpinEdit3, QStringLiteral("-100")); // factor 0: adjusted speed 0
        QCOMPARE(window.RequirementTexts().trimmed(), QString());
        QCOMPARE(form.Edit17->text(), QString());
        PickWeapon(form, 3); // Cannon, base speed 0
        QCOMPARE(window.RequirementTexts().trimmed(), QString());
        QVERIFY(window.dialogs.Shown().isEmpty());

        PickWeapon(form, 0);
        QCOMPARE(window.RequirementTexts().trimmed(), QString()); // still -100 %
        PasteText(form.SpinEdit3, QStringLiteral("0"));
        QCOMPARE(form.RequirementBoxes[0]->text(), QStringLiteral("234"));
    }

    void aStaminaThatMeetsNoRowEmptiesTheSpeedBox() {
        WindowFixture window;
        TForm1& form = StartWithSampleWeapons(window);
        PickWeapon(form, 0);
        PasteText(form.SpinEdit1, QStringLiteral("100"));
        QCOMPARE(form.Edit17->text(), QStringLiteral("2.75"));
        PasteText(form.SpinEdit1, QStringLiteral("15"));
        QCOMPARE(form.Edit17->text(), QString());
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
        QCOMPARE(FocusedControl(), QStringLiteral("ComboBox1"));
        QStringList walked;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << FocusedControl();
        }
        QCOMPARE(walked, expected);

        QStringList back;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back << FocusedControl();
        }
        QStringList reversed(expected.rbegin() + 1, expected.rend());
        reversed << "ComboBox1";
        QCOMPARE(back, reversed);
        Q_UNUSED(form);
    }

    void aWeaponFileThatCannotBeOpenedIsReportedAndTheWindowStillOpens() {
        WindowFixture window;
        const std::string path = window.folder.PathOf("kesp.txt");
        sovrell::testing::UnopenableFile unopenable(path);
        TForm1& form = window.Start();
        QCOMPARE(window.dialogs.Shown().size(), 1);
        const ShownDialog& box = window.dialogs.Shown().front();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, ApplicationTitle());
        QCOMPARE(box.buttons, QStringList{"OK"});
        QVERIFY2(box.text.contains(QString::fromStdString(path)), qPrintable(box.text));
        QVERIFY2(box.text.endsWith(QLatin1Char('.')), qPrintable(box.text));
        QCOMPARE(form.ComboBox1->count(), 0);
        QCOMPARE(form.Label19->text(), QStringLiteral("xxx"));
        QVERIFY(form.isVisible());

        // The window works on: a change recalculates (no weapon: nothing to show).
        PasteText(form.SpinEdit1, QStringLiteral("5"));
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
        QTest::newRow("Shift-JIS Japanese")
            << QByteArray("\x92\xB7\x8B\x7C") << QStringLiteral("\u9577\u5F13");
        QTest::newRow("Shift-JIS half-width kana and a trail byte 0x5C")
            << QByteArray("\xB8\xDB\xBD\xCE\xDE\xB3\x95\x5C")
            << QStringLiteral("\uFF78\uFF9B\uFF7D\uFF8E\uFF9E\uFF73\u8868");
        QTest::newRow("Latin-1 bytes, read as code page 932")
            << QByteArray("Arc \xE9l\xE9gant") << QStringLiteral("Arc \u99D8\u99AEant");
    }

    void eachNameShowsInItsEncodingAndIsSavedAsItsBytes() {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        QVERIFY2(FromSystemCodePage("\x82\xA0") == QStringLiteral("\u3042"),
                 "names that are not UTF-8 must show in code page 932 here");
        const std::string bytes = name.toStdString();
        WindowFixture window;
        window.folder.Write("kesp.txt", "Sling,50\r\n\"" + bytes + "\",33\r\n");
        TForm1& form = window.Start();
        QCOMPARE(ComboEntries(form), (QStringList{"Sling", shown}));
        PickWeapon(form, 1);
        QCOMPARE(form.ComboBox1->currentText(), shown);
        QCOMPARE(form.Label19->text(), QStringLiteral("33"));
        QVERIFY(form.close());
        QCOMPARE(window.folder.Read("kesp.ini"),
                 "LASTSELECT=" + bytes +
                     "\r\nPCSTAMINA=0\r\nWEAPONADD=0\r\nEQUIPADD=0\r\nACCADD=0\r\nPOTADD=0\r\n");

        TForm1& again = window.Start();
        QCOMPARE(again.ComboBox1->SelectedName(), bytes);
        QCOMPARE(again.ComboBox1->currentText(), shown);
        QCOMPARE(again.Label19->text(), QStringLiteral("33"));
        QVERIFY(window.dialogs.Shown().isEmpty());
    }

    // The sample that comes with the program is UTF-8; every system shows it
    // as such, whatever its own code page.
    void theSampleWeaponFileShowsEveryNameAsWritten() {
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

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
