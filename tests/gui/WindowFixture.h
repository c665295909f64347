// What every window test starts from: a program folder of its own, and a
// guard that closes any modal dialog that opens and records it. A test that
// expects a dialog takes it from the guard; any dialog left untaken when the
// guard ends fails the test, so an unexpected error box fails it even when the
// test never looks.
#pragma once

#include "NumberField.h"
#include "SystemText.h"
#include "TempFolder.h"
#include "Unit1.h"
#include "WeaponCombo.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <memory>
#include <utility>

// Whether Ctrl+Alt makes a character on the keyboard layout that the tests
// run with: Linux does not ask the layout (a key's text is what it made);
// under Wine the layout is US English, which has no AltGr characters.
#ifdef Q_OS_WIN
inline constexpr bool kCtrlAltTypesHere = false;
#else
inline constexpr bool kCtrlAltTypesHere = true;
#endif

struct ShownDialog {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

class DialogGuard {
  public:
    DialogGuard() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { CloseModalDialog(); });
        timer_.start(5);
    }
    DialogGuard(const DialogGuard&) = delete;
    DialogGuard& operator=(const DialogGuard&) = delete;
    ~DialogGuard() {
        for (const ShownDialog& dialog : shown_) {
            QTest::qFail(qPrintable(QStringLiteral("a dialog that the test did not expect: "
                                                   "\"%1\": %2")
                                        .arg(dialog.title, dialog.text)),
                         __FILE__, __LINE__);
        }
    }

    // The dialogs shown since the last Take, which the test thereby expects.
    QList<ShownDialog> Take() { return std::exchange(shown_, {}); }
    // Their messages alone.
    QStringList TakeTexts() {
        QStringList texts;
        for (const ShownDialog& dialog : Take()) {
            texts << dialog.text;
        }
        return texts;
    }
    // A look without taking: what is still shown here fails the test at the end.
    const QList<ShownDialog>& Shown() const { return shown_; }

  private:
    void CloseModalDialog() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        ShownDialog dialog{modal->windowTitle(), {}, QMessageBox::NoIcon, {}};
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            dialog.text = box->text();
            dialog.icon = box->icon();
            for (QAbstractButton* button : box->buttons()) {
                dialog.buttons << button->text().remove(QLatin1Char('&'));
            }
        }
        shown_ << dialog;
        modal->close();
    }

    QTimer timer_;
    QList<ShownDialog> shown_;
};

// Shows a window and waits until it is active.
inline void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        qWarning("the window did not become active");
    }
}

class WindowFixture {
  public:
    sovrell::testing::TempFolder folder;
    DialogGuard dialogs;
    std::unique_ptr<TForm1> form;

    // Builds the window as the program does, running its create sequence.
    TForm1& Create(TForm1::PassProbe beforeEachPass = {}) {
        form = std::make_unique<TForm1>(folder.Folder(), nullptr, std::move(beforeEachPass));
        return *form;
    }

    // Creates and shows the window, and waits until it is active.
    TForm1& Start(TForm1::PassProbe beforeEachPass = {}) {
        Create(std::move(beforeEachPass));
        ShowActive(*form);
        return *form;
    }

    template <typename Control = QWidget> Control* Find(const QString& name) const {
        return form->findChild<Control*>(name);
    }

    // The dialogs shown since the last look must be one error box, with the
    // error icon, the application title and one OK button, whose message
    // names the path and ends with a full stop.
    void ExpectOneErrorBoxNaming(const std::string& path) {
        const QList<ShownDialog> shown = dialogs.Take();
        QCOMPARE(shown.size(), 1);
        const ShownDialog& box = shown.front();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, ShownApplicationTitle());
        QCOMPARE(box.buttons, QStringList{"OK"});
        QVERIFY2(box.text.contains(QString::fromStdString(path)), qPrintable(box.text));
        QVERIFY2(box.text.endsWith(QLatin1Char('.')), qPrintable(box.text));
    }

    QString RequirementTexts() const {
        QStringList texts;
        for (QLineEdit* box : form->RequirementBoxes) {
            texts << box->text();
        }
        return texts.join(QLatin1Char(' '));
    }
};

// A weapon file as a user writes one: a comment, names with and without
// blanks, and a base speed of 0.
inline const char* const kSampleWeaponFile = "; name and base speed\r\n"
                                             "Shortbow,30\r\n"
                                             "\"Long Bow\" 60\r\n"
                                             "Crossbow,20\r\n"
                                             "Cannon,0\r\n"
                                             "Sling,50\r\n";

inline TForm1& StartWithSampleWeapons(WindowFixture& window) {
    window.folder.Write("kesp.txt", kSampleWeaponFile);
    return window.Start();
}

// Selects the entry with the keyboard, as a user does.
inline void PickWeapon(TForm1& form, int position) {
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

// The name of the style that draws with this one: the style that a proxy
// wraps, as the application's style does.
inline QString StyleName(const QStyle* style) {
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) {
        style = proxy->baseStyle();
    }
    return style->name();
}

// The other of the two styles that the tests draw with, so that a change
// from it to the given one is seen.
inline QString OtherStyle(const QString& style) {
    return style == QLatin1String("fusion") ? QStringLiteral("windows") : QStringLiteral("fusion");
}

// The weapon selector's entries as it shows them.
inline QStringList ComboEntries(const TForm1& form) {
    QStringList entries;
    for (int i = 0; i < form.ComboBox1->count(); ++i) {
        entries << form.ComboBox1->itemText(i);
    }
    return entries;
}

// Replaces the field's whole text as a paste over a selection does.
inline void PasteText(NumberField* field, const QString& text) {
    auto* edit = field->findChild<QLineEdit*>();
    edit->selectAll();
    edit->insert(text);
}

// Turns the mouse wheel by one notch up (delta 120) or down (-120) with the
// pointer at that point of the widget, as the system does: the widget under
// the pointer gets the event first, and its parents when it ignores it.
inline void TurnWheel(QWidget* under, const QPoint& at, int delta,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(under, &wheel);
}

// The middle of the field's up or down button, where a click steps.
inline QPoint ButtonCentre(NumberField* field, QStyle::SubControl part) {
    QStyleOptionSpinBox option;
    option.initFrom(field);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return field->style()->subControlRect(QStyle::CC_SpinBox, &option, part, field).center();
}

// A shown window with one number field that holds "12", the cursor at its end.
struct FieldWindow {
    QWidget window;
    NumberField* field = new NumberField(5, &window);
    QLineEdit* other = new QLineEdit(&window);

    FieldWindow() {
        field->setGeometry(10, 10, 80, 30);
        other->setGeometry(10, 50, 80, 30);
        ShowActive(window);
        PasteText(field, QStringLiteral("12"));
        field->setFocus();
        field->findChild<QLineEdit*>()->end(false);
    }
};

// A shown weapon selector with these entries, this one selected (-1: none).
struct ComboWindow {
    QWidget window;
    WeaponCombo* combo = new WeaponCombo(&window);

    ComboWindow(const QStringList& entries, int selected) {
        std::vector<std::string> names;
        for (const QString& entry : entries) {
            names.push_back(entry.toUtf8().toStdString());
        }
        combo->AppendEntries(names);
        combo->SelectPosition(selected);
        combo->setGeometry(10, 10, 145, 24);
        window.resize(300, 80);
        ShowActive(window);
        combo->setFocus();
    }
};
