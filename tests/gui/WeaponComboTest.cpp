// The weapon selector on its own: type-ahead, what fires, and the open list.
#include "WindowFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <memory>

namespace {

// The tests refer to these entries by row, 0 to 4, so their order matters. Two begin with S (rows
// 0 and 4) and two with C (rows 2 and 3): one letter must pick the upper of a pair, and a second
// letter must tell the pair apart. Moving or adding an entry changes the expected rows below.
const QStringList kSampleWeapons = {"Shortbow", "Long Bow", "Crossbow", "Cannon", "Sling"};

// A key press that types the text, stamped with the time it was pressed at.
void Type(QWidget* target, const QString& text, quint64 atMs,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The text must not be empty, since front() needs a character. The key code comes from the
    // first character alone, while the event carries the whole text.
    const QChar first = text.front().toUpper();
    // Qt's codes for letter keys are the capitals' character codes, hence the upper case: "c"
    // becomes "C", 0x43, which is Qt::Key_C.
    const int key = first == u' ' ? int(Qt::Key_Space) : int(first.unicode());
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    // A pause between keys is thus only a difference of two numbers: stamps of 1000 and 1499 make
    // one of 499 ms, and no test has to sleep.
    press.setTimestamp(atMs);
    // sendEvent delivers before it returns and does not take the event over, so an event on the
    // stack will do, and the caller can check the outcome at once.
    QApplication::sendEvent(target, &press);
}

// What an input method sends: the text being composed, and the text it
// commits.
void Commit(QWidget* target, const QString& commit, const QString& composing = QString()) {
    // With both texts empty, the event says that composing has ended and nothing came of it.
    QInputMethodEvent event(composing, {});
    event.setCommitString(commit);
    QApplication::sendEvent(target, &event);
}

// Whether the list is open, and where an input method's text then goes: to
// the open list, which has Qt's focus; or, as on Windows, where the window
// keeps the keyboard focus under the open list, to the selector behind it.
enum Open { kClosed, kOpenTextToTheList, kOpenTextToTheSelector };
// The values also travel through int test columns and serve as indexes into kOpenNames, so both
// arrays must keep the order of the enum.
constexpr std::array kOpens = {kClosed, kOpenTextToTheList, kOpenTextToTheSelector};
constexpr std::array kOpenNames = {"closed", "open list", "open list, text to the selector"};

// Opens the list as asked; the control that an input method's text goes to.
QWidget* OpenFor(int open, WeaponCombo* combo) {
    if (open == kClosed) {
        return combo;
    }
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    // Null tells the caller that the list did not appear or did not get Qt's focus. Callers must
    // check for it before they send anything, or they would write to a null target.
    if (!QTest::qWaitForWindowExposed(list->window()) || QApplication::focusWidget() != list) {
        return nullptr;
    }
    // The cast gives both branches one type: the list and the selector are different classes that
    // share QWidget as a base.
    return open == kOpenTextToTheList ? static_cast<QWidget*>(list) : combo;
}

// A clock for the selector that shows the time the test sets.
struct FakeClock {
    // The time is shared with the function handed to the selector. That function holds its own
    // reference, so it stays valid when this object goes first, as it does in tests that declare
    // the clock after the window.
    std::shared_ptr<quint64> now = std::make_shared<quint64>(0);
    explicit FakeClock(WeaponCombo* combo) {
        // The capture copies the pointer and not "this", so the selector's clock does not depend
        // on where this object lives or how long.
        combo->UseClock([now = now] { return *now; });
    }
    // Set can be const because it writes through the pointer, which itself stays the same.
    void Set(int ms) const { *now = static_cast<quint64>(ms); }
};

// How many entries the open list shows from top to bottom.
int WholeRowsShown(QAbstractItemView* view) {
    // visualRect answers in the viewport's coordinates, so the viewport's height is the limit to
    // compare with, not the height of the whole list.
    const int height = view->viewport()->height();
    int shown = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QRect entry = view->visualRect(view->model()->index(row, 0));
        // bottom() is the last pixel row inside the entry, hence "less than". With entries 20
        // pixels high in a viewport of 160, the eighth spans 140 to 159 and counts; the ninth
        // begins at 160 and does not. An entry cut off at either edge does not count.
        if (entry.top() >= 0 && entry.bottom() < height) {
            ++shown;
        }
    }
    return shown;
}

} // namespace

// Drives a real selector in a window of its own, one new window per test function call, through
// key, input method and wheel events. On the closed selector a match changes the selection and
// emits userChanged at once. In the open list it only moves the highlight, and the selection
// changes when an entry is picked. Most tests therefore check the text or index together with the
// number of signals. Functions ending in _data fill the table whose rows Qt Test feeds one by one
// to the function of the same name without that ending.
class WeaponComboTest : public QObject {
    Q_OBJECT

    QString startStyle_;

  private slots:
    // Some tests change the style of the whole application. The one it started with is noted once
    // here, and cleanup() puts it back after each test and each data row, also when one fails
    // half-way, so that no style leaks into the next.
    void initTestCase() { startStyle_ = StyleName(QApplication::style()); }
    void cleanup() { QApplication::setStyle(startStyle_); }

    // The entry typed[i] is pressed at times[i], so both lists need the same length. A row counts
    // every signal on the way, not just the last: two letters that select two entries in turn make
    // 2.
    void typingSelectsTheFirstEntryThatBeginsWithTheLetters_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("userChanges");
        const auto none = Qt::KeyboardModifiers(Qt::NoModifier);
        // The search finds row 0, which is selected already, so there is no change to report.
        QTest::newRow("the selected entry is the first match: nothing fires")
            << QStringList{"Crossbow", "Cannon"} << 0 << QStringList{"c"} << QList<int>{0} << none
            << "Crossbow" << 0;
        QTest::newRow("from nothing selected")
            << kSampleWeapons << -1 << QStringList{"c"} << QList<int>{0} << none << "Crossbow" << 1;
        // From Cannon in row 3, a search that went on downwards would reach Sling in row 4.
        // Shortbow in row 0 shows that it begins at the top.
        QTest::newRow("the first match, not the next after the selected one")
            << kSampleWeapons << 3 << QStringList{"s"} << QList<int>{0} << none << "Shortbow" << 1;
        // "c" selects Crossbow and "ca" then Cannon, which makes two changes.
        QTest::newRow("more letters narrow the search")
            << kSampleWeapons << -1 << QStringList{"c", "a"} << QList<int>{1000, 1100} << none
            << "Cannon" << 2;
        QTest::newRow("the case of letters is ignored")
            << kSampleWeapons << -1 << QStringList{"C", "A"} << QList<int>{1000, 1100} << none
            << "Cannon" << 2;
        // 499 ms after "s" the search text becomes "sl" and leads from Shortbow to Sling. The next
        // row is the other side of the limit: at 500 ms "l" stands alone and finds Long Bow.
        QTest::newRow("a pause of 499 ms continues the search")
            << kSampleWeapons << -1 << QStringList{"s", "l"} << QList<int>{1000, 1499} << none
            << "Sling" << 2;
        QTest::newRow("a pause of 500 ms starts a new search")
            << kSampleWeapons << -1 << QStringList{"s", "l"} << QList<int>{1000, 1500} << none
            << "Long Bow" << 2;
        // "s" selects Shortbow, the one change. Nothing begins with "sx", and the failed search
        // must not clear or move the selection.
        QTest::newRow("no entry begins with the letters: the selection stays")
            << kSampleWeapons << -1 << QStringList{"s", "x"} << QList<int>{0, 10} << none
            << "Shortbow" << 1;
        // The search text is "ss", which matches nothing. Stepping through the entries with S
        // would have ended on Sling with a second change.
        QTest::newRow("a repeated letter searches for both, not for the next entry")
            << kSampleWeapons << -1 << QStringList{"s", "s"} << QList<int>{0, 10} << none
            << "Shortbow" << 1;
        // "l" selects Longbow, and it stays the first match up to "long". The space makes that
        // "long ", which only Long Bow begins with; the "b" keeps it. Six keys, two changes.
        QTest::newRow("a space continues a search")
            << QStringList{"Longbow", "Long Bow"} << -1 << QStringList{"l", "o", "n", "g", " ", "b"}
            << QList<int>{0, 10, 20, 30, 40, 50} << none << "Long Bow" << 2;
        QTest::newRow("a space begins a search: a name may begin with one")
            << QStringList{"Bow", " Bow", " Cannon"} << -1 << QStringList{" "} << QList<int>{0}
            << none << " Bow" << 1;
        // "b" finds Bow, which is selected already. The space comes 600 ms later and so starts
        // anew, selecting " Bow"; "c" follows within 100 ms, and " c" leads to " Cannon".
        QTest::newRow("a space and a letter after a pause")
            << QStringList{"Bow", " Bow", " Cannon"} << 0 << QStringList{"b", " ", "c"}
            << QList<int>{0, 600, 700} << none << " Cannon" << 2;
        // Besides keeping the selection, the space must not open the list, which the test checks
        // after the last key of every row.
        QTest::newRow("a space that no name begins with: the selection stays")
            << kSampleWeapons << 1 << QStringList{" "} << QList<int>{0} << none << "Long Bow" << 0;
        // The plain "e" is written as \x65 because a hex escape runs on over every hex digit that
        // follows: an "e" straight after \xA9 would become part of that escape.
        QTest::newRow("letters beyond ASCII, case ignored")
            << QStringList{"Arc", QString::fromUtf8("\xC3\x89p\xC3\xA9\x65")} << 0
            << QStringList{QString::fromUtf8("\xC3\xA9")} << QList<int>{0} << none
            << QString::fromUtf8("\xC3\x89p\xC3\xA9\x65") << 1;
        // The expected text is empty because nothing was selected before and the key must not
        // change that.
        QTest::newRow("Ctrl with a letter is no search")
            << kSampleWeapons << -1 << QStringList{"c"} << QList<int>{0}
            << Qt::KeyboardModifiers(Qt::ControlModifier) << "" << 0;
        QTest::newRow("Alt with a letter is no search")
            << kSampleWeapons << -1 << QStringList{"c"} << QList<int>{0}
            << Qt::KeyboardModifiers(Qt::AltModifier) << "" << 0;
        QTest::newRow("Alt+Shift with a letter is no search")
            << kSampleWeapons << 0 << QStringList{"C"} << QList<int>{0}
            << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier) << "Shortbow" << 0;
        // What is right depends on the platform, so the expected text and count both follow
        // kCtrlAltTypesHere: the entry with the euro sign and one change, or Arc and none.
        QTest::newRow("Ctrl+Alt with a letter searches where the layout makes it")
            << QStringList{"Arc", QString::fromUtf8("\xE2\x82\xAC Bow")} << 0
            << QStringList{QString::fromUtf8("\xE2\x82\xAC")} << QList<int>{0}
            << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)
            << (kCtrlAltTypesHere ? QString::fromUtf8("\xE2\x82\xAC Bow") : "Arc")
            << (kCtrlAltTypesHere ? 1 : 0);
        QTest::newRow("AltGr (group switch) with a letter searches")
            << kSampleWeapons << -1 << QStringList{"c"} << QList<int>{0}
            << Qt::KeyboardModifiers(Qt::GroupSwitchModifier) << "Crossbow" << 1;
    }

    void typingSelectsTheFirstEntryThatBeginsWithTheLetters() {
        QFETCH(QStringList, entries);
        QFETCH(int, selected);
        QFETCH(QStringList, typed);
        QFETCH(QList<int>, times);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, after);
        QFETCH(int, userChanges);
        ComboWindow at(entries, selected);
        // The spy is set up after the window, so that selecting the starting entry does not count
        // as a change.
        QSignalSpy changes(at.combo, &WeaponCombo::userChanged);
        for (qsizetype i = 0; i < typed.size(); ++i) {
            Type(at.combo, typed[i], static_cast<quint64>(times[i]), modifiers);
        }
        QCOMPARE(at.combo->currentText(), after);
        QCOMPARE(changes.count(), userChanges);
        // Typing on the closed selector must not open its list on the way.
        QVERIFY(!at.combo->view()->isVisible());
    }

    // Text that an input method commits (a Japanese input method, a dead key,
    // a compose sequence) searches as typed keys do, on the closed selector
    // and in the open list, whichever control has it; the text being composed
    // changes nothing.
    void committedTextSearchesAsTypedTextDoes_data() {
        // Each case is added once for every entry of kOpens. In the open cases userChanges is not
        // compared, because there the commits move only the highlight and the pick at the end
        // makes one change at most.
        QTest::addColumn<int>("open");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("commits");
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QString>("composing");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("userChanges");
        const QString longBow = QString::fromUtf8("\xE3\x83\xAD\xE3\x83\xB3\xE3\x82\xB0"
                                                  "\xE3\x83\x9C\xE3\x82\xA6"); // ロングボウ
        // It shares its first three characters with longBow and stands above it in the lists
        // below, so a search for these three alone stops here.
        const QString longSword = QString::fromUtf8("\xE3\x83\xAD\xE3\x83\xB3\xE3\x82\xB0"
                                                    "\xE3\x82\xBD\xE3\x83\xBC\xE3\x83\x89");
        const QString bow = QString::fromUtf8("\xE5\xBC\x93"); // 弓
        const QString elanBow = QString::fromUtf8("\xC3\x89lan Bow");
        for (const int open : kOpens) {
            const char* where = kOpenNames.at(open);
            QTest::addRow("%s: one letter", where)
                << open << kSampleWeapons << -1 << QStringList{"c"} << QList<int>{0} << ""
                << "Crossbow" << 1;
            QTest::addRow("%s: a whole Japanese name", where)
                << open << QStringList{bow, longSword, longBow} << 0 << QStringList{longBow}
                << QList<int>{0} << "" << longBow << 1;
            // The commits are 300 ms apart and so join up. The first three characters find
            // longSword in row 1, the whole name then longBow in row 2: two changes on the closed
            // selector.
            QTest::addRow("%s: a Japanese name in two commits", where)
                << open << QStringList{bow, longSword, longBow} << 0
                << QStringList{longBow.left(3), longBow.mid(3)} << QList<int>{0, 300} << ""
                << longBow << 2;
            // "Elm Bow" stands above the accented name to show that an accented letter does not
            // match the plain one, although its case is ignored.
            QTest::addRow("%s: a letter of a dead key, case ignored", where)
                << open << QStringList{"Arc", "Elm Bow", elanBow} << 0
                << QStringList{QString::fromUtf8("\xC3\xA9")} << QList<int>{0} << "" << elanBow
                << 1;
            QTest::addRow("%s: two commits 499 ms apart continue the search", where)
                << open << kSampleWeapons << -1 << QStringList{"s", "l"} << QList<int>{1000, 1499}
                << ""
                << "Sling" << 2;
            QTest::addRow("%s: two commits 500 ms apart start a new search", where)
                << open << kSampleWeapons << -1 << QStringList{"s", "l"} << QList<int>{1000, 1500}
                << ""
                << "Long Bow" << 2;
            // The text is searched for as a whole, so the selection goes straight to Long Bow with
            // one change. Typed key by key, the same text would stop at Longbow first.
            QTest::addRow("%s: a space in a commit", where)
                << open << QStringList{"Longbow", "Long Bow"} << -1 << QStringList{"long b"}
                << QList<int>{0} << ""
                << "Long Bow" << 1;
            // An empty commit makes the test send the text in the "composing" column in its place.
            QTest::addRow("%s: text being composed changes nothing", where)
                << open << kSampleWeapons << 0 << QStringList{""} << QList<int>{0} << "c"
                << "Shortbow" << 0;
            QTest::addRow("%s: composing then committing", where)
                << open << kSampleWeapons << 0 << QStringList{"", "c"} << QList<int>{0, 100} << "c"
                << "Crossbow" << 1;
            QTest::addRow("%s: a control character is no typing", where)
                << open << kSampleWeapons << 0 << QStringList{"\r"} << QList<int>{0} << ""
                << "Shortbow" << 0;
            QTest::addRow("%s: a control character before a letter is dropped", where)
                << open << kSampleWeapons << 0 << QStringList{"\rc"} << QList<int>{0} << ""
                << "Crossbow" << 1;
        }
    }

    void committedTextSearchesAsTypedTextDoes() {
        QFETCH(int, open);
        QFETCH(QStringList, entries);
        QFETCH(int, selected);
        QFETCH(QStringList, commits);
        QFETCH(QList<int>, times);
        QFETCH(QString, composing);
        QFETCH(QString, after);
        QFETCH(int, userChanges);
        ComboWindow at(entries, selected);
        // Input method events carry no time stamp, so the pauses between commits have to come from
        // the selector's clock.
        const FakeClock clock(at.combo);
        QSignalSpy changes(at.combo, &WeaponCombo::userChanged);
        QAbstractItemView* list = at.combo->view();
        QWidget* target = OpenFor(open, at.combo);
        QVERIFY(target != nullptr);
        // Qt offers input method text only to a widget with this attribute. Events sent directly,
        // as here, would arrive without it, so its absence would otherwise go unnoticed.
        QVERIFY(target->testAttribute(Qt::WA_InputMethodEnabled));
        for (qsizetype i = 0; i < commits.size(); ++i) {
            clock.Set(times[i]);
            Commit(target, commits[i], commits[i].isEmpty() ? composing : QString());
            // Checked again after each commit because Qt's item views set this attribute anew when
            // their current entry changes, and a list whose entries cannot be edited would lose
            // it.
            QVERIFY(target->testAttribute(Qt::WA_InputMethodEnabled));
        }
        if (open == kClosed) {
            QCOMPARE(at.combo->currentText(), after);
            QCOMPARE(changes.count(), userChanges);
            QVERIFY(!list->isVisible());
            return;
        }
        // The open list moves its highlight; Enter picks it.
        QCOMPARE(at.combo->currentIndex(), selected);
        // However many entries the highlight passed, no change has been reported yet.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(list->currentIndex().data().toString(), after);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!list->isVisible());
        QCOMPARE(at.combo->currentText(), after);
        // One pick is at most one change. There is none when the highlight still is on, or has
        // come back to, the entry that was selected before.
        QCOMPARE(changes.count(), at.combo->currentIndex() == selected ? 0 : 1);
    }

    // Keys are timed by their own time stamps, committed text by the clock;
    // between a key and a commit the clock tells the pause.
    void keysAndCommittedTextShareOneSearch_data() {
        // Within 100 ms "s" and "l" make "sl" and end on Sling; after 500 ms "l" searches alone
        // and ends on Long Bow.
        QTest::addColumn<bool>("commitFirst");
        QTest::addColumn<int>("pause");
        QTest::addColumn<QString>("after");
        QTest::newRow("a key, a commit 100 ms later") << false << 100 << "Sling";
        QTest::newRow("a key, a commit 500 ms later") << false << 500 << "Long Bow";
        QTest::newRow("a commit, a key 100 ms later") << true << 100 << "Sling";
        QTest::newRow("a commit, a key 500 ms later") << true << 500 << "Long Bow";
    }

    void keysAndCommittedTextShareOneSearch() {
        QFETCH(bool, commitFirst);
        QFETCH(int, pause);
        QFETCH(QString, after);
        ComboWindow at(kSampleWeapons, -1);
        const FakeClock clock(at.combo);
        // The clock reads 5000 while the key below is stamped 9000. Were the two compared with
        // each other, the pause would come out about four seconds wrong and the 100 ms rows would
        // fail.
        clock.Set(5000);
        // The key's time stamp tells the clock nothing.
        if (commitFirst) {
            Commit(at.combo, QStringLiteral("s"));
            clock.Set(5000 + pause);
            Type(at.combo, QStringLiteral("l"), 9000);
        } else {
            Type(at.combo, QStringLiteral("s"), 9000);
            clock.Set(5000 + pause);
            Commit(at.combo, QStringLiteral("l"));
        }
        QCOMPARE(at.combo->currentText(), after);
    }

    // Input methods are on for the selector and its open list, and show the
    // text being composed over the selector's text, or over the highlighted
    // entry.
    void inputMethodsComposeOverTheShownText() {
        ComboWindow at(kSampleWeapons, 1);
        QVERIFY(at.combo->inputMethodQuery(Qt::ImEnabled).toBool());
        const QRect closed = at.combo->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY2(at.combo->rect().contains(closed), qPrintable(QDebug::toString(closed)));
        // The place reported must be near the left end, where the shown text begins; a rectangle
        // merely somewhere inside the selector would not do.
        QVERIFY(closed.left() < at.combo->width() / 4);
        at.combo->showPopup();
        QAbstractItemView* list = at.combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // Moves the highlight from the selected row 1 to row 2, so that the rectangle asked for
        // next can be told from that of the selected entry.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 2);
        QVERIFY(list->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(list->inputMethodQuery(Qt::ImEnabled).toBool());
        const QRect entry = list->visualRect(list->currentIndex());
        const QRect open = list->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The list answers in its own coordinates and visualRect in those of its viewport, so the
        // entry is shifted by the viewport's place in the list before they are compared.
        QVERIFY2(open.intersects(entry.translated(list->viewport()->pos())),
                 qPrintable(QDebug::toString(open) + QDebug::toString(entry)));
        at.combo->hidePopup();
    }

    // The text that an input method composes shows over the selector's text,
    // or over the open list's highlighted entry, until it is committed or
    // given up; it selects nothing.
    void theTextBeingComposedShows_data() {
        QTest::addColumn<int>("open");
        for (const int open : kOpens) {
            QTest::newRow(kOpenNames.at(open)) << open;
        }
    }

    void theTextBeingComposedShows() {
        QFETCH(int, open);
        ComboWindow at(kSampleWeapons, 1);
        QSignalSpy changes(at.combo, &WeaponCombo::userChanged);
        QWidget* target = OpenFor(open, at.combo);
        QVERIFY(target != nullptr);
        // With the list open, the text must show in the list even where the events go to the
        // selector, so the picture is chosen by what is open and not by the target.
        QWidget* shown = open == kClosed ? at.combo : at.combo->view()->viewport();
        const QImage before = shown->grab().toImage();
        Commit(target, QString(), QString::fromUtf8("\xE3\x83\xAD")); // ロ
        const QImage composing = shown->grab().toImage();
        QVERIFY(composing != before);
        Commit(target, QString(), QString());
        // The picture must be the same pixel for pixel: the composed text is gone, and neither
        // highlight nor entry has changed.
        QCOMPARE(shown->grab().toImage(), before);
        QCOMPARE(at.combo->currentIndex(), 1);
        QCOMPARE(changes.count(), 0);
    }

    // When the open list moves its highlight, the input method is told, and
    // what it then asks for is the new entry's place: its window for the text
    // being composed follows the highlight.
    void theInputMethodFollowsTheHighlight_data() {
        // The moves are small commands. After "key " (4 characters) and "commit " (7 characters)
        // comes the text to send, which the test cuts out with mid(4) and mid(7).
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("highlighted");
        QTest::newRow("Down") << "Down" << 2;
        QTest::newRow("End, beyond the entries shown") << "End" << 19;
        QTest::newRow("a typed letter") << "key c" << 12;
        QTest::newRow("a committed letter") << "commit c" << 12;
    }

    void theInputMethodFollowsTheHighlight() {
        QFETCH(QString, move);
        QFETCH(int, highlighted);
        QStringList names;
        // Rows 0 to 11 begin with "Long" and rows 12 to 19 with "Cross", so "c" leads from row 1
        // to row 12. As the list shows eight entries at most, that move and End make it scroll,
        // and the place reported must be the one after scrolling.
        for (int i = 0; i < 20; ++i) {
            names << QStringLiteral("%1 Bow %2").arg(i < 12 ? "Long" : "Cross").arg(i);
        }
        ComboWindow at(names, 1);
        at.combo->showPopup();
        QAbstractItemView* list = at.combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
#ifdef Q_OS_WIN
        QSKIP("On Windows the open list's window never becomes the focus window: the input "
              "method talks to the selector");
#endif
        // The input method asks the focus object for its rectangle, so the list must have become
        // that before anything moves.
        QTRY_COMPARE(QApplication::focusObject(), list);
        QInputMethod* inputMethod = QGuiApplication::inputMethod();
        // Starts out invalid, so the check at the end also fails if no signal came. Of several
        // signals the last one counts.
        QRect told;
        const QMetaObject::Connection watch =
            connect(inputMethod, &QInputMethod::cursorRectangleChanged, this,
                    [&] { told = inputMethod->cursorRectangle().toRect(); });
        if (move == "Down") {
            QTest::keyClick(list, Qt::Key_Down);
        } else if (move == "End") {
            QTest::keyClick(list, Qt::Key_End);
        } else if (move.startsWith("key ")) {
            Type(list, move.mid(4), 0);
        } else {
            Commit(list, move.mid(7));
        }
        // The connection refers to local variables, while its context object, the test, outlives
        // this function. Without this, a later signal, such as one from closing the list, would
        // write to variables that are gone.
        disconnect(watch);
        QCOMPARE(list->currentIndex().row(), highlighted);
        // The input method's rectangles are in the list's window.
        const QRect entry = list->visualRect(list->currentIndex())
                                .translated(list->viewport()->mapTo(list->window(), QPoint()));
        // The centre is compared and not the whole rectangle, which may reach a little beyond the
        // entry.
        QVERIFY2(told.isValid() && entry.contains(told.center()),
                 qPrintable(QDebug::toString(told) + QDebug::toString(entry)));
        at.combo->hidePopup();
    }

    // The text being composed in the open list is gone when the list closes,
    // however it closes: opened again, the list shows no trace of it.
    void theTextBeingComposedGoesWithTheOpenList_data() {
        // Qt::Key_unknown stands for no key at all: the test then calls hidePopup() itself.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        const auto none = Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none;
        QTest::newRow("Enter") << int(Qt::Key_Return) << none;
        QTest::newRow("F4") << int(Qt::Key_F4) << none;
        QTest::newRow("Alt+Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("closed by the program, as a click elsewhere closes it")
            << int(Qt::Key_unknown) << none;
    }

    void theTextBeingComposedGoesWithTheOpenList() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        ComboWindow at(kSampleWeapons, 1);
        at.combo->showPopup();
        QAbstractItemView* list = at.combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        const QImage plain = list->viewport()->grab().toImage();
        Commit(list, QString(), QString::fromUtf8("\xE3\x83\xAD")); // ロ
        // Proves that the composed text was visible at first; otherwise the comparison at the end
        // would also hold for a list that never shows such text.
        QVERIFY(list->viewport()->grab().toImage() != plain);
        if (key == Qt::Key_unknown) {
            at.combo->hidePopup();
        } else {
            QTest::keyClick(list, Qt::Key(key), modifiers);
        }
        QTRY_VERIFY(!list->isVisible());
        // Holds for Enter too, since the highlight has not left the entry selected at the start.
        QCOMPARE(at.combo->currentIndex(), 1);
        at.combo->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // Taken before the empty event below, which would itself wipe away a leftover and hide the
        // very thing looked for.
        const QImage reopened = list->viewport()->grab().toImage();
        // Nothing being composed any more, as an input method that gives up
        // says; the list looks the same.
        Commit(list, QString(), QString());
        QCOMPARE(reopened, list->viewport()->grab().toImage());
        at.combo->hidePopup();
    }

    // Opens the same list twice: first to pick the entry that is selected already, then to type
    // and pick another. The signal count runs on over both, so the 1 at the end belongs to the
    // second pick alone.
    void theOpenListSearchesTheSameWayAndPickingTheSelectedEntryFiresNothing() {
        ComboWindow at({"Crossbow", "Cannon", "Sling"}, 1);
        QSignalSpy changes(at.combo, &WeaponCombo::userChanged);
        at.combo->showPopup();
        QAbstractItemView* list = at.combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        QCOMPARE(list->currentIndex().row(), 1);

        // Enter on the entry that is selected already.
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!list->isVisible());
        QCOMPARE(at.combo->currentIndex(), 1);
        QCOMPARE(changes.count(), 0);

        // Typing moves the highlight to the first match (a key held with Alt
        // is no typing); Enter picks it.
        at.combo->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // Had the key with Alt searched, the highlight would have gone to Sling in row 2.
        Type(list, QStringLiteral("s"), 0, Qt::AltModifier);
        QCOMPARE(list->currentIndex().row(), 1);
        Type(list, QStringLiteral("c"), 0);
        // "c" moves the highlight from row 1 to Crossbow in row 0, while the selection stays on
        // Cannon until Enter.
        QCOMPARE(list->currentIndex().row(), 0);
        QCOMPARE(at.combo->currentIndex(), 1);
        QCOMPARE(changes.count(), 0);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(at.combo->currentText(), QStringLiteral("Crossbow"));
        QCOMPARE(changes.count(), 1);
    }

    // Each arrow key moves the selection by one entry and fires once; at
    // either end it moves nothing and fires nothing.
    void theArrowKeysMoveTheSelection_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        const auto none = Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("Up") << int(Qt::Key_Up) << none << 2 << 1;
        QTest::newRow("Left") << int(Qt::Key_Left) << none << 2 << 1;
        QTest::newRow("Down") << int(Qt::Key_Down) << none << 2 << 3;
        QTest::newRow("Right") << int(Qt::Key_Right) << none << 2 << 3;
        QTest::newRow("Right on the keypad")
            << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 2 << 3;
        QTest::newRow("Shift+Left")
            << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2 << 1;
        // Going from nothing (-1) to row 0 is a real change and fires once, unlike the rows at
        // either end below, where "from" and "to" are equal.
        QTest::newRow("Right with nothing selected") << int(Qt::Key_Right) << none << -1 << 0;
        QTest::newRow("Left at the first entry") << int(Qt::Key_Left) << none << 0 << 0;
        QTest::newRow("Right at the last entry") << int(Qt::Key_Right) << none << 4 << 4;
        // With Alt or Ctrl the key must leave the selection alone, so these rows start in the
        // middle, where a move would be possible and would show.
        QTest::newRow("Alt+Right")
            << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::AltModifier) << 2 << 2;
        QTest::newRow("Ctrl+Left")
            << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ControlModifier) << 2 << 2;
    }

    void theArrowKeysMoveTheSelection() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, from);
        QFETCH(int, to);
        ComboWindow at(kSampleWeapons, from);
        QSignalSpy changes(at.combo, &WeaponCombo::userChanged);
        QTest::keyClick(at.combo, Qt::Key(key), modifiers);
        QCOMPARE(at.combo->currentIndex(), to);
        QCOMPARE(changes.count(), to == from ? 0 : 1);
        QVERIFY(!at.combo->view()->isVisible());
    }

    // Alt+Up, Alt+Down and F4 open the closed list and close the open one,
    // as a drop-down list's keys do on Windows. Neither changes the
    // selection: closing the list with them picks nothing, wherever its
    // highlight was moved.
    void altUpAltDownAndF4OpenAndCloseTheList_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("selected");
        const auto alt = Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << alt << 2;
        QTest::newRow("Alt+Up") << int(Qt::Key_Up) << alt << 2;
        QTest::newRow("F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::NoModifier) << 2;
        QTest::newRow("Alt+Up on the keypad")
            << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::AltModifier | Qt::KeypadModifier) << 2;
        QTest::newRow("Alt+Shift+Up")
            << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier) << 2;
        QTest::newRow("Alt+Up with nothing selected") << int(Qt::Key_Up) << alt << -1;
        QTest::newRow("Alt+Down with nothing selected") << int(Qt::Key_Down) << alt << -1;
    }

    void altUpAltDownAndF4OpenAndCloseTheList() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, selected);
        ComboWindow at(kSampleWeapons, selected);
        QSignalSpy changes(at.combo, &WeaponCombo::userChanged);
        QTest::keyClick(at.combo, Qt::Key(key), modifiers);
        QAbstractItemView* list = at.combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // The open list highlights the selected entry, or the first.
        const int highlighted = std::max(selected, 0);
        QCOMPARE(list->currentIndex().row(), highlighted);
        QCOMPARE(at.combo->currentIndex(), selected);
        at.combo->hidePopup();
        QTRY_VERIFY(!list->isVisible());

        // Opened again (as a click opens it), the list moves its highlight
        // to another entry; the key closes it and picks nothing.
        at.combo->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        QTest::keyClick(list, Qt::Key_Down);
        // The highlight now differs from the selection (row 3 against 2, or row 1 against none),
        // so a key that closed the list by picking would be found out.
        QCOMPARE(list->currentIndex().row(), highlighted + 1);
        QTest::keyClick(list, Qt::Key(key), modifiers);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(at.combo->currentIndex(), selected);
        QCOMPARE(changes.count(), 0);
        // The focus may come back only after further events, hence the waiting check. Without it,
        // the next key would not reach the selector.
        QTRY_VERIFY(at.combo->hasFocus());
    }

    // In the open list F4 with any modifier closes it and picks nothing, as
    // Escape does, wherever its highlight is; Alt+F4 then closes the window,
    // as it does with the list closed. The list takes the key before any
    // shortcut of the application's own on it (as Ctrl+F4 often is).
    void f4WithAnyModifierClosesTheOpenListWithoutPicking_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("selected");
        QTest::newRow("Shift+F4") << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2;
        QTest::newRow("Ctrl+F4") << Qt::KeyboardModifiers(Qt::ControlModifier) << 2;
        QTest::newRow("Alt+F4") << Qt::KeyboardModifiers(Qt::AltModifier) << 2;
        QTest::newRow("Ctrl+Shift+F4")
            << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << 2;
        QTest::newRow("Shift+F4 with nothing selected")
            << Qt::KeyboardModifiers(Qt::ShiftModifier) << -1;
        QTest::newRow("Escape, for comparison") << Qt::KeyboardModifiers(Qt::NoModifier) << 2;
    }

    void f4WithAnyModifierClosesTheOpenListWithoutPicking() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, selected);
        // The row's name decides which key is sent, so the name of the comparison row must go on
        // beginning with "Escape", and no other may.
        const bool escape = QByteArray(QTest::currentDataTag()).startsWith("Escape");
        ComboWindow at(kSampleWeapons, selected);
        QSignalSpy changes(at.combo, &WeaponCombo::userChanged);
        QShortcut shortcut(QKeySequence(modifiers | Qt::Key_F4), &at.window);
        // An application shortcut also applies while the list's own window is the active one. With
        // a narrower context it might stay silent for that reason alone, and the check that it did
        // not fire would prove nothing.
        shortcut.setContext(Qt::ApplicationShortcut);
        QSignalSpy shortcutTaken(&shortcut, &QShortcut::activated);
        at.combo->showPopup();
        QAbstractItemView* list = at.combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        QTest::keyClick(list, Qt::Key_Down);
        // Again the highlight is moved off the selection first, from row 2 to 3 or from none to
        // row 1, so that a pick could not pass unnoticed.
        QCOMPARE(list->currentIndex().row(), std::max(selected, 0) + 1);
        QTest::keyClick(list, escape ? Qt::Key_Escape : Qt::Key_F4, modifiers);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(at.combo->currentIndex(), selected);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(shortcutTaken.count(), 0);
        // Just the row with Alt expects the window to be gone; with the other modifiers it must
        // have stayed open.
        QCOMPARE(at.window.isVisible(), !(modifiers & Qt::AltModifier));
    }

    // The wheel over the closed selector changes nothing, with or without
    // the focus, under every style; nor does it move the focus there.
    void theWheelOverTheClosedSelectorChangesNothing_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("selected");
        // Two styles, with and without the focus, with and without a selection: eight rows in all.
        for (const char* style : {"fusion", "windows"}) {
            for (const bool focused : {true, false}) {
                for (const int selected : {-1, 2}) {
                    QTest::addRow("%s, %s, %s", style, focused ? "focused" : "not focused",
                                  selected < 0 ? "nothing selected" : "one selected")
                        << QString::fromLatin1(style) << focused << selected;
                }
            }
        }
    }

    void theWheelOverTheClosedSelectorChangesNothing() {
        QFETCH(QString, style);
        QFETCH(bool, focused);
        QFETCH(int, selected);
        QApplication::setStyle(style);
        ComboWindow at(kSampleWeapons, selected);
        auto* other = new QWidget(&at.window);
        // By default a plain QWidget has no focus policy. This one stands in as the control that
        // has the focus and must keep it while the wheel turns elsewhere.
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(10, 50, 20, 20);
        other->show();
        if (!focused) {
            other->setFocus();
        }
        QSignalSpy changes(at.combo, &WeaponCombo::userChanged);
        const QPoint inside(20, 10);
        // Two turns one way and one back, so that moves could not cancel out: a selector that
        // followed the wheel would go from row 2 over 3 and 4 back to 3 and end beside its start.
        for (const int delta : {-120, -120, 120}) {
            TurnWheel(at.combo, inside, delta);
        }
        QCOMPARE(at.combo->currentIndex(), selected);
        QCOMPARE(changes.count(), 0);
        QVERIFY(!at.combo->view()->isVisible());
        QCOMPARE(QApplication::focusWidget(), focused ? static_cast<QWidget*>(at.combo) : other);
    }

    // The open list scrolls with the wheel, as any list does; the selection
    // changes only when an entry is picked.
    void theOpenListScrollsWithTheWheel() {
        QStringList names;
        // Forty entries are far more than the list shows at once, so there is something to scroll.
        for (int i = 1; i <= 40; ++i) {
            names << QStringLiteral("Bow %1").arg(i);
        }
        ComboWindow at(names, 0);
        QSignalSpy changes(at.combo, &WeaponCombo::userChanged);
        at.combo->showPopup();
        QAbstractItemView* list = at.combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        TurnWheel(list->viewport(), list->viewport()->rect().center(), -120);
        // Any move down will do: how far one turn scrolls is up to the style and the system's
        // settings.
        QVERIFY(list->verticalScrollBar()->value() > 0);
        at.combo->hidePopup();
        QCOMPARE(at.combo->currentIndex(), 0);
        QCOMPARE(changes.count(), 0);
    }

    // Under either style, also when it becomes the application's while the
    // selector is shown.
    void theOpenListShowsAtMostEightEntries_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("whileShown");
        QTest::addColumn<int>("entries");
        for (const char* style : {"fusion", "windows"}) {
            for (const bool whileShown : {false, true}) {
                // 8 and 9 lie on either side of the limit; 5 shows that a short list is not padded
                // out, and 40 that a long one does not grow.
                for (const int entries : {5, 8, 9, 40}) {
                    QTest::addRow("%s%s, %d entries", style,
                                  whileShown ? " chosen while shown" : "", entries)
                        << QString::fromLatin1(style) << whileShown << entries;
                }
            }
        }
    }

    void theOpenListShowsAtMostEightEntries() {
        QFETCH(QString, style);
        QFETCH(bool, whileShown);
        QFETCH(int, entries);
        // For the "while shown" rows the window is built under the other style, and the setStyle
        // call after it makes the switch. In the other rows that call sets the same style again.
        QApplication::setStyle(whileShown ? OtherStyle(style) : style);
        QStringList names;
        for (int i = 1; i <= entries; ++i) {
            names << QStringLiteral("Bow %1").arg(i);
        }
        ComboWindow at(names, 0);
        QApplication::setStyle(style);
        // Makes sure that the selector has taken the style over; otherwise the counts below might
        // be those of the other one.
        QCOMPARE(StyleName(at.combo->style()), style);
        at.combo->showPopup();
        QAbstractItemView* list = at.combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        QCOMPARE(WholeRowsShown(list), std::min(entries, 8));
        // The scroll bar has a range exactly when entries are left over: none for 8 entries, some
        // for 9.
        QCOMPARE(list->verticalScrollBar()->maximum() > 0, entries > 8);
        at.combo->hidePopup();
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests. The .moc file is
// included after the class because the class is declared in this source file and not in a header.
QTEST_MAIN(WeaponComboTest)
#include "WeaponComboTest.moc"
