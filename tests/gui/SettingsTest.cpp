/*
 * Runs the program's window against a settings file, kesp.ini, in a test folder and checks what
 * the start restores, what a close writes and what happens when reading or writing fails. A test
 * puts the files it needs into the fixture's folder, calls Create or Start, acts on the form, then
 * compares fields, files and dialogs. The files have to be in place before that call, because the
 * form reads them as it comes up. Table-driven tests take their rows from the function of the same
 * name ending in _data. SaveFailsPartWay makes a save fail for the length of a scope.
 */
#include "WindowFixture.h"

#include "SystemCodePage.h"
#include "UnopenableFile.h"

#include <QTimer>

#include <filesystem>
#include <stdexcept>

#ifdef _WIN32
#include "WindowsText.h"

#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// BOW comes before Bow: a name matched without regard to case picks the first.
const char* const kWeapons = "BOW,40\r\nBow,30\r\n\"Long Bow\",60\r\n";

// "LAST=", CR LF, "PCSTAMINA=1" in UTF-16: the text ends at the first NUL.
constexpr char kUtf16Settings[] = "L\0A\0S\0T\0=\0\r\0\n\0P\0C\0S\0T\0A\0M\0I\0N\0A\0=\0"
                                  "1\0";

// The order is that of the keys in the saved file: PCSTAMINA, WEAPONADD, EQUIPADD, ACCADD, POTADD.
// The expected lists in the tests depend on it.
QList<QString> FieldTexts(const TForm1& form) {
    return {form.SpinEdit1->Text(), form.SpinEdit3->Text(), form.SpinEdit4->Text(),
            form.SpinEdit5->Text(), form.SpinEdit6->Text()};
}

// A text shorter than the prefix gives false: substr cuts the length down to what is there and
// does not throw.
bool StartsWith(const std::string& text, std::string_view prefix) {
    return std::string_view(text).substr(0, prefix.size()) == prefix;
}

#ifdef _WIN32
// Another program holds the settings file open for reading while this lives,
// so a save writes its new file and then fails to put it in the old one's place.
class SaveFailsPartWay {
  public:
    // FILE_SHARE_READ alone lets the program still read the file but not write, delete or replace
    // it while the handle is open. With OPEN_EXISTING the file has to exist already.
    explicit SaveFailsPartWay(const std::string& settingsPath)
        : handle_(::CreateFileW(sovrell::WideFromUtf8(settingsPath).c_str(), GENERIC_READ,
                                FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr)) {
        // Without the handle a save would succeed and the test would check nothing, so the run
        // stops here. The destructor can therefore count on a valid handle.
        if (handle_ == INVALID_HANDLE_VALUE) {
            qFatal("cannot hold %s open", settingsPath.c_str());
        }
    }
    // A copy would close the same handle a second time.
    SaveFailsPartWay(const SaveFailsPartWay&) = delete;
    SaveFailsPartWay& operator=(const SaveFailsPartWay&) = delete;
    ~SaveFailsPartWay() { ::CloseHandle(handle_); }

  private:
    HANDLE handle_;
};
#else
// Holds the file-size limit of this process low while it lives, so that a
// save fails part-way through writing its new file, even for root.
class SaveFailsPartWay {
  public:
    // The path goes unused because the limit holds for the whole process, whatever the file. The
    // parameter keeps the two variants interchangeable for the test.
    explicit SaveFailsPartWay(const std::string& /*settingsPath*/) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process. When it is ignored, a write past the limit returns
        // an error instead, so this has to come before the limit is lowered.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // The saved text is at least 71 bytes long, so 16 stops it after its start. Only the soft
        // limit changes: with the hard limit left as it was, the destructor can raise the soft one
        // again without privileges.
        const rlimit limit{16, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    SaveFailsPartWay(const SaveFailsPartWay&) = delete;
    SaveFailsPartWay& operator=(const SaveFailsPartWay&) = delete;
    // The limit goes back first, then the handler, so that the default action of SIGXFSZ is not in
    // force while the limit is still low.
    ~SaveFailsPartWay() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};
#endif

} // namespace

// QTest runs the private slots as tests, except initTestCase, which runs once before them, and the
// _data functions, which supply rows. Each test makes its own WindowFixture, so no test relies on
// files left by another.
class SettingsTest : public QObject {
    Q_OBJECT

  private slots:
    // Many windows open and close in this one process. Without this, closing the last one could
    // ask the application to quit, and the event loop in the end-of-session test could end for the
    // wrong reason.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // The column "passes" is the number of recalculations expected by the end of Create: one for
    // each number that changes its field from the initial 0. Selecting the weapon adds none.
    void theStartRestoresWhatTheFileHolds_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("baseSpeed");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("passes");

        // PCSTAMINA takes its field from 0 to 120, which is one pass. The four zeros leave their
        // fields as they were and cause none.
        QTest::newRow("all six keys, only the stamina changes a field")
            << QByteArray("LASTSELECT=Long Bow\r\nPCSTAMINA=120\r\nWEAPONADD=0\r\nEQUIPADD=0\r\n"
                          "ACCADD=0\r\nPOTADD=0\r\n")
            << "Long Bow"
            << "60" << QStringList{"120", "0", "0", "0", "0"} << 1;
        QTest::newRow("keys in small letters")
            << QByteArray("lastselect=Long Bow\r\npcstamina=120\r\nPotadd=20\r\n") << "Long Bow"
            << "60" << QStringList{"120", "0", "0", "0", "20"} << 2;
        QTest::newRow("a repeated key: the first counts")
            << QByteArray("PCSTAMINA=50\r\nPCSTAMINA=80\r\n") << ""
            << "0" << QStringList{"50", "0", "0", "0", "0"} << 1;
        // The only line has no line end either, and it still counts.
        QTest::newRow("a blank before the digits")
            << QByteArray("PCSTAMINA= 120") << ""
            << "0" << QStringList{"120", "0", "0", "0", "0"} << 1;
        // Each line fails for its own reason: "120 " is not a number, and "WEAPONADD " and "
        // ACCADD" are not the known keys because the blank belongs to the name. No field changes,
        // so there is no pass.
        QTest::newRow("a blank after the digits, before the =, before the key")
            << QByteArray("PCSTAMINA=120 \r\nWEAPONADD =5\r\n ACCADD=5\r\n") << ""
            << "0" << QStringList{"0", "0", "0", "0", "0"} << 0;
        // $78 is 7 * 16 + 8 = 120. 2147483648 is one more than a 32-bit signed integer holds, and
        // abc has no $ in front, so both fields stay 0.
        QTest::newRow("hexadecimal and out of range")
            << QByteArray("PCSTAMINA=$78\r\nPOTADD=2147483648\r\nACCADD=abc\r\n") << ""
            << "0" << QStringList{"120", "0", "0", "0", "0"} << 1;
        // The order of the lines does not matter, and the heading, the remark and the empty line
        // are passed over. Four of the five numbers differ from 0, hence four passes.
        QTest::newRow("another order, a heading and remarks")
            << QByteArray("[Settings]\r\n; remark\r\nPOTADD=20\r\n\r\nACCADD=5\r\nEQUIPADD=0\r\n"
                          "WEAPONADD=-10\r\nPCSTAMINA=120\r\nLASTSELECT=Long Bow\r\n")
            << "Long Bow"
            << "60" << QStringList{"120", "-10", "0", "5", "20"} << 4;
        // The three bytes of the mark become part of the first key, so LASTSELECT is not found.
        // The second line is unharmed and still gives 120.
        QTest::newRow("a byte-order mark hides the first line's key")
            << QByteArray("\xEF\xBB\xBFLASTSELECT=Long Bow\r\nPCSTAMINA=120\r\n") << ""
            << "0" << QStringList{"120", "0", "0", "0", "0"} << 1;
        // The literal ends in its own \0 plus the one the compiler adds. Taking 1 from sizeof
        // drops the added one, so the file has whole 16-bit units.
        QTest::newRow("a 16-bit encoding restores nothing")
            << QByteArray(kUtf16Settings, sizeof kUtf16Settings - 1) << ""
            << "0" << QStringList{"0", "0", "0", "0", "0"} << 0;
        // "bow" matches both BOW and Bow. The base speed 40, not 30, shows that the first was
        // taken.
        QTest::newRow("a name in another case selects the first match")
            << QByteArray("LASTSELECT=bow\r\n") << "BOW"
            << "40" << QStringList{"0", "0", "0", "0", "0"} << 0;
        // Sling is not in the weapon list, so nothing is selected and the base speed shows 0, yet
        // 120 and 10 are written with a pass each.
        QTest::newRow("a name no longer listed still restores the numbers")
            << QByteArray("LASTSELECT=Sling\r\nPCSTAMINA=120\r\nWEAPONADD=10\r\n") << ""
            << "0" << QStringList{"120", "10", "0", "0", "0"} << 2;
        QTest::newRow("an empty name selects nothing")
            << QByteArray("LASTSELECT=\r\nPCSTAMINA=0\r\n") << ""
            << "0" << QStringList{"0", "0", "0", "0", "0"} << 0;
        // The base speed 60 shows although no pass ran, so the label does not depend on a
        // recalculation.
        QTest::newRow("a listed weapon with all numbers 0")
            << QByteArray("LASTSELECT=Long Bow\r\nPCSTAMINA=0\r\n") << "Long Bow"
            << "60" << QStringList{"0", "0", "0", "0", "0"} << 0;
        QTest::newRow("an empty file") << QByteArray() << ""
                                       << "0" << QStringList{"0", "0", "0", "0", "0"} << 0;
    }

    // Create makes the form without showing it, so the values compared here come from the create
    // sequence alone.
    void theStartRestoresWhatTheFileHolds() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, selected);
        QFETCH(QString, baseSpeed);
        QFETCH(QStringList, fields);
        QFETCH(int, passes);
        WindowFixture window;
        window.folder.Write("kesp.txt", kWeapons);
        // The explicit size matters for the UTF-16 row: a view made from the pointer alone would
        // end at the first NUL.
        window.folder.Write(
            "kesp.ini", std::string_view(ini.constData(), static_cast<std::size_t>(ini.size())));
        TForm1& form = window.Create();
        QCOMPARE(form.ComboBox1->currentText(), selected);
        QCOMPARE(form.Label19->text(), baseSpeed);
        QCOMPARE(FieldTexts(form), fields);
        QCOMPARE(form.RecalculationCount(), passes);
        // The check boxes have no key in the file, so they start unchecked in every row.
        QVERIFY(!form.CheckBox1->isChecked());
        QVERIFY(!form.CheckBox2->isChecked());
        QVERIFY(window.dialogs.Shown().isEmpty());
    }

    // In code page 932 the second byte of a kana may be an ASCII letter's:
    // \x83\x61 and \x83\x41 are two kana, not one in two letter cases.
    void aShiftJisNameIsRestoredWithItsSecondBytesAsTheyAre() {
        WindowFixture window;
        window.folder.Write("kesp.txt", "\x83\x61,10\r\n\x83\x41,20\r\n");
        window.folder.Write("kesp.ini", "LASTSELECT=\x83\x41\r\n");
        TForm1& form = window.Create();
        // Folding single bytes would turn \x61 into \x41 and pick entry 0 with speed 10. Comparing
        // whole characters gives entry 1 with speed 20.
        QCOMPARE(form.ComboBox1->currentIndex(), 1);
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("\u30A2"));
        QCOMPARE(form.Label19->text(), QStringLiteral("20"));
    }

    // Letter case is ignored by the system's rules for its code page: a
    // single-byte code page upper-cases its own letters ("\xE9p\xE9\x65" is
    // "épée" and "\xC9p\xE9\x65" is "Épée" in ISO-8859-1 and code page 1252);
    // in code page 932 "\xE9p" is one double-byte character, and where names
    // that are not UTF-8 show in code page 932 (a UTF-8 locale) only a to z
    // have a case. The test runs where names show in code page 932 and, where
    // SOVRELL_SINGLE_BYTE_CODE_PAGE is set, in a Latin single-byte one.
    void aNameIsRestoredWithTheSystemsLetterCase_data() {
        // The two int columns hold the expected index in the list for each kind of code page, with
        // -1 for no match. Letters such as \x65 are written as escapes because a plain e after
        // \xE9 would be read as a further hex digit.
        QTest::addColumn<QByteArray>("weapons");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<int>("inSingleByte");
        QTest::addColumn<int>("inDoubleByte");
        QTest::newRow("small letters beyond ASCII") << QByteArray("Bow,30\r\n\xC9p\xE9\x65,70\r\n")
                                                    << QByteArray("\xE9p\xE9\x65") << 1 << -1;
        QTest::newRow("capital letters beyond ASCII")
            << QByteArray("Bow,30\r\n\xE9P\xC9\x45,70\r\n") << QByteArray("\xC9p\xE9\x65") << 1
            << -1;
        // Both entries equal the saved name once case is ignored, so the lower index wins.
        QTest::newRow("the first entry that matches")
            << QByteArray("\xC9P\xC9\x45,10\r\n\xC9p\xE9\x65,70\r\n") << QByteArray("\xE9p\xE9\x65")
            << 0 << -1;
        // \xC8 is E with a grave accent and \xC9 E with an acute one. Neither that entry nor the
        // plain Epee may match.
        QTest::newRow("an accent is no letter case")
            << QByteArray("Epee,30\r\n\xC8p\xE9\x65,70\r\n") << QByteArray("\xC9p\xE9\x65") << -1
            << -1;
        // In code page 932 \xE9p is one character and equal in both names. Only the ee after it
        // differs in case, so both kinds of code page find entry 1.
        QTest::newRow("ASCII letters after a double-byte character")
            << QByteArray("Bow,30\r\n\xE9pee,70\r\n") << QByteArray("\xE9pEE") << 1 << 1;
        // Here p against P is the second byte. In code page 932 that makes two different
        // characters and no match, while in a single-byte page it is an ordinary letter.
        QTest::newRow("the second byte of a double-byte character is no letter")
            << QByteArray("Bow,30\r\n\xE9pee,70\r\n") << QByteArray("\xE9Pee") << 1 << -1;
    }

    void aNameIsRestoredWithTheSystemsLetterCase() {
        QFETCH(QByteArray, weapons);
        QFETCH(QByteArray, saved);
        QFETCH(int, inSingleByte);
        QFETCH(int, inDoubleByte);
        // \xC3\x89 is the UTF-8 form of the letter that \xC9 stands for in ISO-8859-1 and code
        // page 1252.
        const bool singleByte = FromSystemCodePage("\xC9") == QString::fromUtf8("\xC3\x89");
        // The variable states which environment the run is meant to have. If the code page does
        // not fit, the test fails rather than comparing with the wrong column.
        if (qEnvironmentVariableIsSet("SOVRELL_SINGLE_BYTE_CODE_PAGE")) {
            QVERIFY2(singleByte, "names that are not UTF-8 must show in ISO-8859-1 or "
                                 "code page 1252 here");
        } else {
            // \x82\xA0 is the hiragana U+3042 in code page 932, so this one character tells
            // whether that page is in use.
            QVERIFY2(FromSystemCodePage("\x82\xA0") == QStringLiteral("\u3042"),
                     "names that are not UTF-8 must show in code page 932 here");
        }
        WindowFixture window;
        window.folder.Write("kesp.txt", weapons.toStdString());
        window.folder.Write("kesp.ini", "LASTSELECT=" + saved.toStdString() + "\r\n");
        TForm1& form = window.Create();
        QCOMPARE(form.ComboBox1->currentIndex(), singleByte ? inSingleByte : inDoubleByte);
    }

    void aRestoredStaminaIsCalculatedBeforeTheWindowShows() {
        WindowFixture window;
        window.folder.Write("kesp.txt", kWeapons);
        window.folder.Write("kesp.ini", "LASTSELECT=Long Bow\r\nPCSTAMINA=40\r\n");
        TForm1& form = window.Create();
        // The results below are already there while the window is hidden, so they cannot come from
        // showing it.
        QVERIFY(!form.isVisible());
        QCOMPARE(window.RequirementTexts(), QStringLiteral("67 49 34 22 12 3 0 0 0 0 0 0 0 0 0 0"));
        QCOMPARE(form.Edit17->text(), QStringLiteral("1.75"));
    }

    void closingWritesExactlyTheSixLines() {
        WindowFixture first;
        // No settings file exists yet, so this close has to create it, with all six keys even
        // though every value is empty or 0.
        first.Start();
        QVERIFY(first.form->close());
        QCOMPARE(
            first.folder.Read("kesp.ini"),
            std::string("LASTSELECT=\r\nPCSTAMINA=0\r\nWEAPONADD=0\r\nEQUIPADD=0\r\nACCADD=0\r\n"
                        "POTADD=0\r\n"));
        // The six lines take 13 + 13 + 13 + 12 + 10 + 10 bytes, each line counted with its CR LF.
        QCOMPARE(first.folder.Read("kesp.ini").size(), std::size_t{71});

        WindowFixture window;
        window.folder.Write("kesp.txt", kWeapons);
        // The saved name comes back in the spelling of the weapon list, Long Bow, and the heading
        // [Other] is not kept: a save writes the six lines and nothing else.
        window.folder.Write("kesp.ini", "LASTSELECT=long bow\r\n[Other]\r\nPCSTAMINA=5\r\n");
        TForm1& form = window.Start();
        PasteText(form.SpinEdit1, QStringLiteral("120"));
        // The file gets the number, not the typed text: 010 is saved as 10, 1.5 is no whole number
        // and becomes 0, +5 becomes 5, and $14 is 1 * 16 + 4 = 20.
        PasteText(form.SpinEdit3, QStringLiteral("010"));
        PasteText(form.SpinEdit4, QStringLiteral("1.5"));
        PasteText(form.SpinEdit5, QStringLiteral("+5"));
        PasteText(form.SpinEdit6, QStringLiteral("$14"));
        QVERIFY(form.close());
        const std::string saved = window.folder.Read("kesp.ini");
        QCOMPARE(saved, std::string("LASTSELECT=Long Bow\r\nPCSTAMINA=120\r\nWEAPONADD=10\r\n"
                                    "EQUIPADD=0\r\nACCADD=5\r\nPOTADD=20\r\n"));
        QCOMPARE(saved.size(), std::size_t{83});
        // A file left over from the save would show up in this list.
        QCOMPARE(window.folder.Entries(), (std::vector<std::string>{"kesp.ini", "kesp.txt"}));
    }

    void closingAndStartingAgainBringsBackTheSameInputs() {
        WindowFixture window;
        // \xFF occurs in no UTF-8 text, so the name survives only if its bytes are kept as they
        // are. The literal is split because B is a hex digit and would otherwise join the escape.
        window.folder.Write("kesp.txt", "\xFF"
                                        "Bow,45\r\n\"Long Bow\",60\r\n");
        TForm1& form = window.Start();
        form.ComboBox1->setFocus();
        QTest::keyClick(form.ComboBox1, Qt::Key_Down);
        QCOMPARE(form.Label19->text(), QStringLiteral("45"));
        // The lowest 32-bit value has to survive the round trip. Below, 007 comes back as 7 and a
        // lone minus sign as 0.
        PasteText(form.SpinEdit1, QStringLiteral("-2147483648"));
        PasteText(form.SpinEdit3, QStringLiteral("007"));
        PasteText(form.SpinEdit6, QStringLiteral("-"));
        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        // Taken before the close, with the check box on, for comparison with the second window.
        const QString requirements = window.RequirementTexts();
        QVERIFY(form.close());
        QVERIFY(StartsWith(window.folder.Read("kesp.ini"), "LASTSELECT=\xFF"
                                                           "Bow\r\n"));

        TForm1& again = window.Start();
        // SelectedName gives the name's bytes, whereas currentText would give only how they are
        // shown.
        QCOMPARE(again.ComboBox1->SelectedName(), std::string("\xFF"
                                                              "Bow"));
        QCOMPARE(again.Label19->text(), QStringLiteral("45"));
        QCOMPARE(FieldTexts(again), (QStringList{"-2147483648", "7", "0", "0", "0"}));
        QVERIFY(!again.CheckBox1->isChecked());
        // The box is not saved, so it has to be ticked again before the requirements can equal the
        // earlier ones.
        QTest::mouseClick(again.CheckBox1, Qt::LeftButton);
        QCOMPARE(window.RequirementTexts(), requirements);
        QVERIFY(window.dialogs.Shown().isEmpty());
    }

    // The end of the session reaches the program as the application told to
    // quit while its event loop runs (Windows, on ending the session, does
    // just that); the window closes, but nothing is saved, also when saving
    // would fail.
    void theEndOfTheSessionClosesWithoutSaving_data() {
        QTest::addColumn<bool>("saveWouldFail");
        // In this row the pasted 120 must not replace the 5 in the file. In the other a save could
        // not succeed, so a refused close or an error box would show that one was tried.
        QTest::newRow("a file to rewrite") << false;
        QTest::newRow("a folder in the file's place") << true;
    }

    void theEndOfTheSessionClosesWithoutSaving() {
        QFETCH(bool, saveWouldFail);
        WindowFixture window;
        window.folder.Write("kesp.txt", kWeapons);
        if (saveWouldFail) {
            std::filesystem::create_directory(window.folder.PathOf("kesp.ini"));
        } else {
            window.folder.Write("kesp.ini", "PCSTAMINA=5\r\n");
        }
        TForm1& form = window.Start();
        PasteText(form.SpinEdit1, QStringLiteral("120"));
        // A quit before exec would have no effect. The zero timer puts it off until the loop is
        // running.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        // A window that refuses to close keeps the loop running: end it then
        // (a timer of this test's own, gone before the next test runs).
        QTimer giveUp;
        giveUp.setSingleShot(true);
        // Exit code 1 tells this way out from the normal quit, so the comparison with 0 below
        // fails if the window held the loop for ten seconds.
        connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!form.isVisible());
        QCOMPARE(window.folder.Entries(), (std::vector<std::string>{"kesp.ini", "kesp.txt"}));
        if (!saveWouldFail) {
            QCOMPARE(window.folder.Read("kesp.ini"), std::string("PCSTAMINA=5\r\n"));
        }
        QVERIFY(window.dialogs.Shown().isEmpty());
    }

    void aFolderInThePlaceOfTheFileKeepsTheWindowOpen() {
        WindowFixture window;
        const std::string path = window.folder.PathOf("kesp.ini");
        std::filesystem::create_directory(path);
        TForm1& form = window.Start();
        PasteText(form.SpinEdit1, QStringLiteral("120"));
        // close returns false when the window refuses the request. The user's input then stays
        // available for another try.
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        window.ExpectOneErrorBoxNaming(path);
        QVERIFY(std::filesystem::is_directory(path));
        // The failed save must not leave its own new file beside the folder.
        QCOMPARE(window.folder.Entries(), std::vector<std::string>{"kesp.ini"});

        // Still usable; once the folder is gone the next close succeeds.
        PasteText(form.SpinEdit1, QStringLiteral("130"));
        std::filesystem::remove(path);
        QVERIFY(form.close());
        QVERIFY(StartsWith(window.folder.Read("kesp.ini"), "LASTSELECT=\r\nPCSTAMINA=130\r\n"));
    }

    void aWriteThatFailsPartWayKeepsTheOldFile() {
        WindowFixture window;
        window.folder.Write("kesp.txt", kWeapons);
        const std::string old = "LASTSELECT=Long Bow\r\nPCSTAMINA=120\r\n";
        window.folder.Write("kesp.ini", old);
        TForm1& form = window.Start();
        PasteText(form.SpinEdit1, QStringLiteral("999"));
        {
            // The window has to be up before this, since the failure is meant for the save alone.
            // The inner scope ends it before the old file is checked and the second close is
            // tried.
            const SaveFailsPartWay failure(window.folder.PathOf("kesp.ini"));
            QVERIFY(!form.close());
        }
        QVERIFY(form.isVisible());
        window.ExpectOneErrorBoxNaming(window.folder.PathOf("kesp.ini"));
        // The old text has to be complete, with 120 and not 999: a save that wrote straight into
        // kesp.ini would have damaged it.
        QCOMPARE(window.folder.Read("kesp.ini"), old);
        QCOMPARE(window.folder.Entries(), (std::vector<std::string>{"kesp.ini", "kesp.txt"}));

        // The 999 is still in the form, so the retry saves it without any new input.
        QVERIFY(form.close());
        QVERIFY(
            StartsWith(window.folder.Read("kesp.ini"), "LASTSELECT=Long Bow\r\nPCSTAMINA=999\r\n"));
    }

    void aSettingsFileThatCannotBeOpenedIsReported() {
        WindowFixture window;
        window.folder.Write("kesp.txt", kWeapons);
        const std::string path = window.folder.PathOf("kesp.ini");
        // It has to exist before Start, because the read under test happens there.
        sovrell::testing::UnopenableFile unopenable(path);
        TForm1& form = window.Start();
        window.ExpectOneErrorBoxNaming(path);
        // The weapon list is already filled when the settings file fails. What comes later does
        // not happen: no selection, no pass, and the label keeps xxx, where an empty settings file
        // would give 0.
        QCOMPARE(ComboEntries(form), (QStringList{"BOW", "Bow", "Long Bow"}));
        QCOMPARE(form.ComboBox1->currentIndex(), -1);
        QCOMPARE(form.Label19->text(), QStringLiteral("xxx"));
        QCOMPARE(form.RecalculationCount(), 0);
    }

#ifndef _WIN32
    // Linux file-system situations: named pipes, links and another copy's lock.
    // A named pipe is never opened for blocking: each is refused with an error
    // box, and the window opens all the same.
    void aNamedPipeInThePlaceOfADataFileIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("the weapon file") << "kesp.txt";
        QTest::newRow("the settings file") << "kesp.ini";
    }

    void aNamedPipeInThePlaceOfADataFileIsRefused() {
        QFETCH(QString, name);
        WindowFixture window;
        const std::string path = window.folder.PathOf(name.toStdString());
        // A plain open of a pipe for reading waits for a writer, and here none ever comes, so a
        // program that opened it would hang the test.
        QCOMPARE(::mkfifo(path.c_str(), 0644), 0);
        TForm1& form = window.Start();
        QVERIFY(form.isVisible());
        // Take also empties the list, so the count after the close below covers new dialogs only.
        QList<ShownDialog> shown = window.dialogs.Take();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().text,
                 QString::fromStdString("Cannot open file \"" + path +
                                        "\". Is a named pipe, not a regular file."));
        QCOMPARE(form.Label19->text(), QStringLiteral("xxx"));

        // Only a pipe in place of the settings file stands in the way of saving. It has to be
        // removed before a close can succeed, whereas with the weapon file the first close does.
        if (name == "kesp.ini") {
            QVERIFY(!form.close());
            shown = window.dialogs.Take();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.front().text,
                     QString::fromStdString("Cannot write file \"" + path +
                                            "\". Is a named pipe, not a regular file."));
            std::filesystem::remove(path);
        }
        QVERIFY(form.close());
        QVERIFY(StartsWith(window.folder.Read("kesp.ini"), "LASTSELECT=\r\n"));
    }

    void aSettingsFileThatIsALinkStaysALink() {
        WindowFixture window;
        const sovrell::testing::TempFolder elsewhere;
        elsewhere.Write("kesp.ini", "PCSTAMINA=40\r\n");
        // chmod is not subject to the umask, so the mode is exactly 0640. A save that made a new
        // file with default permissions would usually end up with another mode.
        QCOMPARE(::chmod(elsewhere.PathOf("kesp.ini").c_str(), 0640), 0);
        const std::string link = window.folder.PathOf("kesp.ini");
        std::filesystem::create_symlink(elsewhere.PathOf("kesp.ini"), link);
        TForm1& form = window.Start();
        QCOMPARE(form.SpinEdit1->Text(), QStringLiteral("40"));
        PasteText(form.SpinEdit1, QStringLiteral("50"));
        QVERIFY(form.close());
        QVERIFY(std::filesystem::is_symlink(link));
        QVERIFY(StartsWith(elsewhere.Read("kesp.ini"), "LASTSELECT=\r\nPCSTAMINA=50\r\n"));
        QCOMPARE(std::filesystem::status(elsewhere.PathOf("kesp.ini")).permissions(),
                 std::filesystem::perms(0640));
        // The save must leave nothing extra in either folder, the link's or the target's.
        QCOMPARE(elsewhere.Entries(), std::vector<std::string>{"kesp.ini"});
        QCOMPARE(window.folder.Entries(), std::vector<std::string>{"kesp.ini"});
    }

    // Another copy of the program in the middle of its own save: this one's
    // close is refused after a short wait instead of hanging, and tried again.
    void aSaveOfAnotherCopyUnderWayIsReportedWithoutHanging() {
        WindowFixture window;
        const std::string path = window.folder.PathOf("kesp.ini");
        const std::string sibling = path + ".new";
        TForm1& form = window.Start();
        // The lock taken with flock belongs to this open file, not to the process. The program's
        // own open of the same path therefore conflicts with it, and the test can play the other
        // copy without starting one.
        const int other = ::open(sibling.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX), 0);
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        const QList<ShownDialog> shown = window.dialogs.Take();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().text,
                 QString::fromStdString("Cannot lock file \"" + sibling + "\" for saving \"" +
                                        path + "\". It is in use by another program."));
        ::close(other);
        // Closing the descriptor released the lock. The save now gets through although the .new
        // file already existed, and that file is gone afterwards.
        QVERIFY(form.close());
        QCOMPARE(window.folder.Entries(), std::vector<std::string>{"kesp.ini"});
    }
#endif

    // A restore write whose pass fails ends the create sequence there: the
    // error box shows once, the later writes and the base speed are skipped,
    // and the window opens with what the completed steps left.
    void aFailingRestorePassEndsTheCreateSequence_data() {
        QTest::addColumn<int>("failingPass");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("the stamina's pass") << 1 << QStringList{"120", "0", "0", "0", "0"};
        QTest::newRow("the weapon addition's pass") << 2 << QStringList{"120", "10", "0", "0", "0"};
        // EQUIPADD=0 changes nothing and has no pass, so pass 3 belongs to ACCADD. Its 5 is in the
        // field already because the value is written before the pass runs.
        QTest::newRow("the accessory's pass, after an unchanged field")
            << 3 << QStringList{"120", "10", "0", "5", "0"};
        // All the fields are written by then, so only the base speed is left to be skipped.
        QTest::newRow("the last write's pass") << 4 << QStringList{"120", "10", "0", "5", "20"};
    }

    void aFailingRestorePassEndsTheCreateSequence() {
        QFETCH(int, failingPass);
        QFETCH(QStringList, fields);
        WindowFixture window;
        window.folder.Write("kesp.txt", kWeapons);
        window.folder.Write("kesp.ini", "LASTSELECT=Long Bow\r\nPCSTAMINA=120\r\nWEAPONADD=10\r\n"
                                        "EQUIPADD=0\r\nACCADD=5\r\nPOTADD=20\r\n");
        // The function passed to Start is called with the number of the pass. Throwing from it
        // makes exactly that pass fail.
        TForm1& form = window.Start([failingPass](int pass) {
            if (pass == failingPass) {
                throw std::runtime_error("the pass failed");
            }
        });
        const QList<ShownDialog> shown = window.dialogs.Take();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().text, QStringLiteral("the pass failed."));
        QCOMPARE(shown.front().icon, QMessageBox::Critical);
        // The failing pass is counted too, and none follows it.
        QCOMPARE(form.RecalculationCount(), failingPass);
        QCOMPARE(FieldTexts(form), fields);
        // The weapon is selected before the numbers are written, so it is there even when the
        // first pass fails. The base speed comes last and stays at xxx.
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("Long Bow"));
        QCOMPARE(form.Label19->text(), QStringLiteral("xxx"));
        QVERIFY(form.isVisible());

        // The window works on as usual.
        PasteText(form.SpinEdit4, QStringLiteral("5"));
        QCOMPARE(form.RecalculationCount(), failingPass + 1);
        QVERIFY(!window.RequirementTexts().trimmed().isEmpty());
    }

    // While the window runs, a failing pass shows the box once for its event,
    // keeps what was already written, and the next event runs as usual.
    void aFailingPassWhileRunningSkipsOnlyTheRestOfItsHandler() {
        WindowFixture window;
        window.folder.Write("kesp.txt", kWeapons);
        bool failing = false;
        // The flag is captured by reference, so the test can switch the failure on and off while
        // the window is running.
        TForm1& form = window.Start([&failing](int) {
            if (failing) {
                throw std::runtime_error("no pass");
            }
        });
        form.ComboBox1->setFocus();
        failing = true;
        QTest::keyClick(form.ComboBox1, Qt::Key_Down); // BOW, 40
        QCOMPARE(window.dialogs.TakeTexts(), QStringList{"no pass."});
        // The base speed is set before the pass and stays at 40. The requirements come from the
        // pass and stay blank.
        QCOMPARE(form.Label19->text(), QStringLiteral("40"));
        QCOMPARE(window.RequirementTexts().trimmed(), QString());

        PasteText(form.SpinEdit1, QStringLiteral("120"));
        QCOMPARE(window.dialogs.TakeTexts(), QStringList{"no pass."});
        QCOMPARE(form.SpinEdit1->Text(), QStringLiteral("120"));
        QCOMPARE(window.RequirementTexts().trimmed(), QString());

        // No restart is needed: the next change runs a full pass and fills the results that the
        // two failed ones left blank.
        failing = false;
        PasteText(form.SpinEdit3, QStringLiteral("5"));
        QVERIFY(!window.RequirementTexts().trimmed().isEmpty());
        QVERIFY(!form.Edit17->text().isEmpty());
    }
};

// QTEST_MAIN supplies main with the application object the widgets need. The .moc file is included
// after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
