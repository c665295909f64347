// Keys held with Ctrl+Alt (how Windows reports AltGr) reaching the weapon
// selector with the key data that Windows gives them, so that the keyboard
// layout is asked whether they type (KeyboardLayoutWindows.cpp).
//
// Wine answers ToUnicodeEx from the X keyboard, with neither Windows' AltGr
// layers nor a dead key that waits between calls. This program is linked with
// the call wrapped (-Wl,--wrap=__imp_ToUnicodeEx, MinGW's name for its entry in
// the import table), and the wrapped call answers as Windows' German layout
// does for the few keys used here.
#include "WeaponCombo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

// The keys used: Q (AltGr: @, nothing with AltGr+Shift), E, and the dead key
// of the acute accent, with their scan codes.
constexpr UINT kDeadAcute = VK_OEM_6;
constexpr UINT kScanQ = 0x10;
constexpr UINT kScanE = 0x12;
// Qt's native modifiers on Windows: left Shift, left Ctrl, right Alt (AltGr).
constexpr quint32 kNativeShift = 0x01;
constexpr quint32 kNativeAltGr = 0x02 | 0x40;
// ToUnicodeEx's flag that leaves the keyboard state as it was.
constexpr UINT kKeepState = 0x4;

// Windows' German layout for those keys, and the dead key waiting for the
// next key: a call without kKeepState consumes it, as a key press does.
struct GermanLayout {
    bool acuteWaiting = false;

    int Answer(UINT virtualKey, const BYTE* state, LPWSTR out, int size, UINT flags) {
        const auto down = [state](int key) { return (state[key] & 0x80) != 0; };
        const bool shift = down(VK_SHIFT);
        const bool altGr = down(VK_CONTROL) && down(VK_MENU);
        const bool keep = (flags & kKeepState) != 0;
        if (virtualKey == kDeadAcute && !altGr) {
            acuteWaiting = acuteWaiting || !keep;
            out[0] = shift ? L'`' : L'\u00B4';
            return -1;
        }
        std::wstring made;
        if (virtualKey == 'Q' || virtualKey == 'E') {
            const wchar_t letter = static_cast<wchar_t>(shift ? virtualKey : virtualKey + 0x20);
            const wchar_t altGrCharacter = virtualKey == 'Q' ? L'@' : L'\u20AC';
            made =
                altGr ? (shift ? L"" : std::wstring(1, altGrCharacter)) : std::wstring(1, letter);
        }
        if (made.empty()) {
            return 0;
        }
        if (acuteWaiting) {
            made = made == L"e" ? L"\u00E9" : made == L"E" ? L"\u00C9" : L"\u00B4" + made;
        }
        acuteWaiting = acuteWaiting && keep;
        const int count = std::min(static_cast<int>(made.size()), size);
        made.copy(out, static_cast<std::size_t>(count));
        return count;
    }

    // What a key pressed without modifiers types, as the system translates it.
    QString Type(UINT virtualKey) {
        std::array<BYTE, 256> state{};
        std::array<WCHAR, 4> made{};
        const int count = Answer(virtualKey, state.data(), made.data(), 4, 0);
        return QString::fromWCharArray(made.data(), std::max(count, 0));
    }
};
GermanLayout layout;

using ToUnicodeCall = int(WINAPI*)(UINT, UINT, const BYTE*, LPWSTR, int, UINT, HKL);

int WINAPI AnswerAsGermanLayout(UINT virtualKey, UINT, const BYTE* state, LPWSTR out, int size,
                                UINT flags, HKL) {
    return layout.Answer(virtualKey, state, out, size, flags);
}

// A key press as Windows delivers it to Qt, with its native key data.
void Press(QWidget* target, UINT virtualKey, UINT scanCode, Qt::KeyboardModifiers modifiers,
           const QString& text, quint64 atMs) {
    quint32 native = 0;
    if (modifiers & Qt::ShiftModifier) {
        native |= kNativeShift;
    }
    if (modifiers & Qt::AltModifier) {
        native |= kNativeAltGr;
    }
    QKeyEvent press(QEvent::KeyPress, int(virtualKey), modifiers, scanCode, virtualKey, native,
                    text);
    press.setTimestamp(atMs);
    QApplication::sendEvent(target, &press);
}

} // namespace

extern "C" {
ToUnicodeCall __wrap___imp_ToUnicodeEx = &AnswerAsGermanLayout;
}

class KeyboardLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { layout = GermanLayout(); }

    // A key held with AltGr types only what the layout makes with AltGr (and
    // Shift, when held); asking leaves a waiting dead key for the next letter.
    void altGrTypesWhatTheLayoutMakes_data() {
        QTest::addColumn<bool>("acuteWaiting");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("afterKey");
        QTest::addColumn<QString>("afterNextLetter");
        const auto altGr = Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier);
        const QString elanBow = QString::fromUtf8("\xC3\x89lan Bow");
        QTest::newRow("AltGr+Q: the layout's @") << false << altGr << "@"
                                                 << "@ Bow"
                                                 << "Elm Bow";
        QTest::newRow("AltGr+Shift+Q: nothing on the shifted AltGr layer")
            << false << (altGr | Qt::ShiftModifier) << "Q"
            << "Arc"
            << "Elm Bow";
        QTest::newRow("a dead key waits through AltGr+Q for the next letter")
            << true << altGr << "@"
            << "@ Bow" << elanBow;
        QTest::newRow("a dead key waits through AltGr+Shift+Q for the next letter")
            << true << (altGr | Qt::ShiftModifier) << "Q"
            << "Arc" << elanBow;
    }

    void altGrTypesWhatTheLayoutMakes() {
        QFETCH(bool, acuteWaiting);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, afterKey);
        QFETCH(QString, afterNextLetter);
        WeaponCombo combo(nullptr);
        combo.AppendEntries({"Arc", "@ Bow", "Quiver", "Elm Bow", "\xC3\x89lan Bow"});
        combo.SelectPosition(0);
        if (acuteWaiting) {
            // A dead key types nothing until the next key.
            QCOMPARE(layout.Type(kDeadAcute), QString());
        }
        Press(&combo, 'Q', kScanQ, modifiers, text, 0);
        QCOMPARE(combo.currentText(), afterKey);
        // A new search, after a pause.
        Press(&combo, 'E', kScanE, Qt::NoModifier, layout.Type('E'), 1000);
        QCOMPARE(combo.currentText(), afterNextLetter);
    }
};

QTEST_MAIN(KeyboardLayoutTest)
#include "KeyboardLayoutTest.moc"
