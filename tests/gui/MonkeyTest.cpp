// Thousands of random user actions on the real window: keys and text typed
// into whatever has the focus, pastes of random bytes into the number fields,
// button steps, selection changes with the keyboard, check box clicks and the
// Tab key. After every action the seventeen result boxes and the base speed
// must equal a recomputation from what the controls show, and no dialog may
// open. A failure prints its seed and the shortest list of actions that still
// shows it.
#include "WindowFixture.h"

#include "IntegerText.h"
#include "ReferenceSwingSpeed.h"
#include "ReferenceWeaponFile.h"

#include <QClipboard>

#include <functional>
#include <random>

namespace {

// The same text goes into kesp.txt for the window and into the reference scan in Mismatch, so both
// sides look names up in identical data. The lines mix separators, a quoted name, zero, negative
// and 32-bit maximum speeds, an empty name, a dollar prefix, and two names that differ only in
// case.
const char* const kWeapons = "Shortbow,30\r\n\"Long Bow\" 60\r\nCannon,0\r\nBackwards,-40\r\n"
                             "Huge,2147483647\r\n,45\r\nSling,$32\r\nshortbow,100\r\n";

// A new kind needs a case in both Perform and Describe, and an entry in the table of RandomAction,
// or it is never drawn.
enum class Kind { Key, Focus, Tab, Backtab, Paste, StepUp, StepDown, Check };

struct Action {
    Kind kind;
    // For Key this indexes kKeys directly and must be in range. For Focus, the steps and Check it
    // is any non-negative number, which Perform reduces with a modulo. Tab and Backtab ignore it.
    int target;   // which control or key
    QString text; // what a paste inserts
};

// Actions store positions in this list, and its size takes part in the draw, so adding or moving a
// key changes what an old seed replays.
const std::vector<Qt::Key> kKeys = {
    Qt::Key_0,      Qt::Key_1,      Qt::Key_5,      Qt::Key_9,      Qt::Key_Minus,
    Qt::Key_Plus,   Qt::Key_Period, Qt::Key_Comma,  Qt::Key_Dollar, Qt::Key_X,
    Qt::Key_A,      Qt::Key_S,      Qt::Key_L,      Qt::Key_Space,  Qt::Key_Backspace,
    Qt::Key_Delete, Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Left,   Qt::Key_Right,
    Qt::Key_Home,   Qt::Key_End,    Qt::Key_Return, Qt::Key_PageUp, Qt::Key_PageDown};

QString RandomPaste(std::mt19937& random) {
    // Several entries sit on the edges of a 32-bit integer: 2147483647 is the largest that fits
    // and 2147483648 is one too many.
    static const std::vector<QString> likely = {
        "120", "-5", "007", "$78", "0x1E", "2147483647", "-2147483648", "2147483648",
        "1.5", "-",  "+",   "",    " 12",  "12 ",        "abc",         "99999999999"};
    if (random() % 2 == 0) {
        return likely[random() % likely.size()];
    }
    QByteArray bytes;
    // The length is drawn once, in the loop's initialiser, and is 0 to 11 bytes.
    for (unsigned i = 0, n = random() % 12; i < n; ++i) {
        bytes.append(static_cast<char>(random() % 256));
    }
    return QString::fromLatin1(bytes);
}

Action RandomAction(std::mt19937& random) {
    // Repeats act as weights: Key fills three of the ten entries, so it comes up about three times
    // in ten and each other kind about once.
    const Kind kinds[] = {Kind::Key,     Kind::Key,   Kind::Key,    Kind::Focus,    Kind::Tab,
                          Kind::Backtab, Kind::Paste, Kind::StepUp, Kind::StepDown, Kind::Check};
    const Kind kind = kinds[random() % std::size(kinds)];
    switch (kind) {
    case Kind::Key:
        return {kind, static_cast<int>(random() % kKeys.size()), {}};
    case Kind::Paste:
        // Braces evaluate their items from left to right, so the field is always drawn before the
        // text. As function arguments the order could differ between compilers, and with it the
        // actions of a seed.
        return {kind, static_cast<int>(random() % 5), RandomPaste(random)};
    default:
        return {kind, static_cast<int>(random() % 100), {}};
    }
}

QString Describe(const Action& action) {
    switch (action.kind) {
    case Kind::Key:
        return QStringLiteral("key %1").arg(
            QKeySequence(kKeys[static_cast<std::size_t>(action.target)]).toString());
    case Kind::Focus:
        // The raw number is printed, while Perform takes it modulo nine: "focus control 47" means
        // index 2 of its list, SpinEdit3.
        return QStringLiteral("focus control %1").arg(action.target);
    case Kind::Tab:
        return QStringLiteral("Tab");
    case Kind::Backtab:
        return QStringLiteral("Shift+Tab");
    case Kind::Paste:
        return QStringLiteral("paste %1 into field %2")
            .arg(QString::fromLatin1(action.text.toLatin1().toPercentEncoding()))
            .arg(action.target);
    case Kind::StepUp:
        return QStringLiteral("up button of field %1").arg(action.target % 5);
    case Kind::StepDown:
        return QStringLiteral("down button of field %1").arg(action.target % 5);
    case Kind::Check:
        return QStringLiteral("click check box %1").arg(action.target % 2);
    }
    // Reached only by a value outside the enumeration, since every kind returns above.
    return QString();
}

// Owns one window for one run of actions. Call Mismatch after each Perform, so that a difference
// is tied to the action that caused it.
class Monkey {
  public:
    Monkey() {
        window_.folder.Write("kesp.txt", kWeapons);
        window_.Start();
    }

    TForm1& Form() { return *window_.form; }

    void Perform(const Action& action) {
        TForm1& form = Form();
        const auto& fields = form.NumberFields;
        // Focus actions pick by position here, so the order matters to a recorded seed. Edit17 is
        // a result box, included so that keys are also typed at an output.
        const std::array<QWidget*, 9> inputs = {form.ComboBox1, form.SpinEdit1, form.SpinEdit3,
                                                form.SpinEdit4, form.SpinEdit5, form.SpinEdit6,
                                                form.CheckBox1, form.CheckBox2, form.Edit17};
        QWidget* focus = QApplication::focusWidget();
        switch (action.kind) {
        case Kind::Key: {
            const Qt::Key key = kKeys[static_cast<std::size_t>(action.target)];
            // Without a focused widget the key has nowhere to go and the action does nothing.
            if (focus != nullptr) {
                QTest::keyClick(focus, key, Qt::NoModifier);
            }
            break;
        }
        case Kind::Focus:
            // Qt line edits select their whole text when focus arrives by Tab, but not by mouse.
            // The mouse reason therefore lets later keys edit within the existing text.
            inputs[static_cast<std::size_t>(action.target) % inputs.size()]->setFocus(
                Qt::MouseFocusReason);
            break;
        case Kind::Tab:
            if (focus != nullptr) {
                QTest::keyClick(focus, Qt::Key_Tab);
            }
            break;
        case Kind::Backtab:
            if (focus != nullptr) {
                // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so the event is
                // built the same way.
                QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
            }
            break;
        case Kind::Paste: {
            NumberField* field = fields[static_cast<std::size_t>(action.target) % fields.size()];
            auto* edit = field->findChild<QLineEdit*>();
            field->setFocus(Qt::MouseFocusReason);
            // The flag stays set once a copy was refused, and no further copy is tried. Mismatch
            // then reports the clipboard instead of blaming the calculation for a paste of other
            // text.
            clipboardRefused_ = clipboardRefused_ || !SetClipboardText(action.text);
            // Selecting everything makes the paste replace the old content rather than add to it.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case Kind::StepUp:
        case Kind::StepDown: {
            NumberField* field = fields[static_cast<std::size_t>(action.target) % fields.size()];
            const auto part =
                action.kind == Kind::StepUp ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
            QTest::mouseClick(field, Qt::LeftButton, {}, ButtonCentre(field, part));
            break;
        }
        case Kind::Check:
            QTest::mouseClick(action.target % 2 == 0 ? form.CheckBox1 : form.CheckBox2,
                              Qt::LeftButton);
            break;
        }
    }

    // Empty when the window shows what its inputs give; otherwise what differs.
    QString Mismatch() {
        const TForm1& form = *window_.form;
        // Checks run in a fixed order and only the first difference is returned; a dialog comes
        // before all comparisons.
        if (const QList<ShownDialog> shown = window_.dialogs.Take(); !shown.isEmpty()) {
            return QStringLiteral("a dialog opened: ") + shown.front().text;
        }
        if (clipboardRefused_) {
            return QStringLiteral("the clipboard did not take the text to paste");
        }
        const std::string name = form.ComboBox1->SelectedName();
        // Looked up again from the file text by the selected name, not read from Label19, so a
        // wrong lookup in the window shows up too.
        const std::int32_t base =
            sovrell::testing::RescanBaseSpeed(sovrell::SplitIntoLines(kWeapons), name);
        const auto value = [](const NumberField* field) {
            return sovrell::IntegerTextValue(field->Text().toStdString());
        };
        const sovrell::SwingSpeedInputs inputs{.baseSpeed = base,
                                               .weaponAdd = value(form.SpinEdit3),
                                               .equipAdd = value(form.SpinEdit4),
                                               .accessoryAdd = value(form.SpinEdit5),
                                               .divineFury = form.CheckBox1->isChecked(),
                                               .stamina = value(form.SpinEdit1),
                                               .potion = value(form.SpinEdit6),
                                               .usePot = form.CheckBox2->isChecked()};
        // Everything below compares the window against this separate calculation, which needs the
        // 80-bit type checked in initTestCase.
        const auto expected = sovrell::testing::ComputeWithLongDouble(inputs);
        QStringList boxes;
        QString speed;
        // Nothing is calculated before the first change of an input.
        if (expected.adjusted != 0 && form.RecalculationCount() > 0) {
            for (const std::int32_t requirement : expected.requirements) {
                boxes << QString::number(requirement);
            }
            // Runs from the last row to the first and overwrites as it goes, so the lowest row
            // that is met wins: if rows 3, 5 and 6 are met, row 3 stays. If none is met, the speed
            // stays empty.
            for (int row = sovrell::kSpeedRowCount - 1; row >= 0; --row) {
                if (expected.effective >= expected.requirements[static_cast<std::size_t>(row)]) {
                    speed = QString::fromLatin1(sovrell::SpeedRowText(row).data(), 4);
                }
            }
        } else {
            // One empty string per row, because the list comparison below also compares lengths.
            for (int row = 0; row < sovrell::kSpeedRowCount; ++row) {
                boxes << QString();
            }
        }
        QStringList shown;
        for (const QLineEdit* box : form.RequirementBoxes) {
            shown << box->text();
        }
        if (shown != boxes) {
            return QStringLiteral("requirements %1, expected %2")
                .arg(shown.join(QLatin1Char(' ')), boxes.join(QLatin1Char(' ')));
        }
        if (form.Edit17->text() != speed) {
            return QStringLiteral("speed %1, expected %2").arg(form.Edit17->text(), speed);
        }
        // The base speed label is set on every change of the selection.
        if (form.ComboBox1->currentIndex() >= 0 && form.Label19->text() != QString::number(base)) {
            return QStringLiteral("base speed %1, expected %2").arg(form.Label19->text()).arg(base);
        }
        return QString();
    }

  private:
    // The system's clipboard may be held open by another program for a moment
    // (under Wine, by its bridge to the X clipboard): tries again a while.
    static bool SetClipboardText(const QString& text) {
        QClipboard* clipboard = QApplication::clipboard();
        for (int attempt = 0; attempt < 100; ++attempt) {
            clipboard->setText(text);
            // Setting the text reports no failure, so it is read back. A hundred tries with 5 ms
            // between them give up after about half a second.
            if (clipboard->text() == text) {
                return true;
            }
            QTest::qWait(5);
        }
        return false;
    }

    WindowFixture window_;
    bool clipboardRefused_ = false;
};

// Runs the actions on a fresh window; returns the first mismatch, if any.
QString Replay(const std::vector<Action>& actions) {
    // A new window for each replay, so no field content or focus carries over from the last one.
    Monkey monkey;
    for (const Action& action : actions) {
        monkey.Perform(action);
        if (const QString mismatch = monkey.Mismatch(); !mismatch.isEmpty()) {
            return mismatch;
        }
    }
    return QString();
}

// Delta debugging: drops ever smaller chunks while the failure stays.
std::vector<Action> Shorten(std::vector<Action> actions) {
    // Eight actions are tried in chunks of 4, 2 and 1; then 1 / 2 gives 0 and the loop ends. A
    // single action is returned unchanged.
    for (std::size_t chunk = actions.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t start = 0; start < actions.size();) {
            std::vector<Action> fewer(actions.begin(), actions.begin() + static_cast<long>(start));
            fewer.insert(fewer.end(),
                         actions.begin() +
                             static_cast<long>(std::min(actions.size(), start + chunk)),
                         actions.end());
            // Any mismatch counts, not just the original one. After a successful cut, start stays
            // put, because the following actions have moved up to it.
            if (!Replay(fewer).isEmpty()) {
                actions = std::move(fewer);
            } else {
                start += chunk;
            }
        }
    }
    return actions;
}

} // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (!sovrell::testing::kLongDoubleIsX87) {
            // A skip in initTestCase skips all tests of the class.
            QSKIP("the reference needs the x87 80-bit long double");
        }
        // Replays open and close many windows; otherwise closing the last one would make Qt quit
        // the application.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void randomActionsKeepTheResultsRight_data() {
        QTest::addColumn<unsigned>("seed");
        // Set this variable to the seed from a failure message to run that sequence alone. Text
        // that is not a number becomes seed 0.
        const QByteArray chosen = qgetenv("SOVRELL_MONKEY_SEED");
        if (!chosen.isEmpty()) {
            QTest::newRow("chosen seed") << chosen.toUInt();
            return;
        }
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
        }
    }

    void randomActionsKeepTheResultsRight() {
        QFETCH(unsigned, seed);
        std::mt19937 random(seed);
        std::vector<Action> actions;
        Monkey monkey;
        // Taken after start-up, so passes made while the window opened do not count towards the
        // minimum at the end.
        int passesBefore = monkey.Form().RecalculationCount();
        for (int i = 0; i < 2000; ++i) {
            actions.push_back(RandomAction(random));
            monkey.Perform(actions.back());
            const QString mismatch = monkey.Mismatch();
            if (!mismatch.isEmpty()) {
                QStringList steps;
                // If no replay shows the failure again, nothing is dropped and the full list is
                // printed.
                for (const Action& action : Shorten(actions)) {
                    steps << Describe(action);
                }
                // The last two texts are filled in by one call, so percent signs within them are
                // not taken for place markers.
                QFAIL(qPrintable(QStringLiteral("seed %1, after %2 actions: %3\nshortest: %4")
                                     .arg(seed)
                                     .arg(actions.size())
                                     .arg(mismatch, steps.join(QStringLiteral("; ")))));
            }
        }
        // The monkey must have changed inputs, not only walked around.
        QVERIFY(monkey.Form().RecalculationCount() - passesBefore > 100);
    }
};

QTEST_MAIN(MonkeyTest)
#include "MonkeyTest.moc"
