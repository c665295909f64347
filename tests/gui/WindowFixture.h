// What every window test starts from: a program folder of its own, and a
// guard that closes any modal dialog that opens and records it, so that an
// unexpected error box fails the test instead of hanging it.
#pragma once

#include "NumberField.h"
#include "TempFolder.h"
#include "Unit1.h"
#include "WeaponCombo.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>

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

class WindowFixture {
  public:
    sovrell::testing::TempFolder folder;
    DialogGuard dialogs;
    std::unique_ptr<TForm1> form;

    // Builds the window as the program does, running its create sequence.
    TForm1& Create() {
        form = std::make_unique<TForm1>(folder.Folder());
        return *form;
    }

    // Creates and shows the window, and waits until it is active.
    TForm1& Start() {
        Create();
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())) {
            qWarning("the window did not become active");
        }
        return *form;
    }

    template <typename Control = QWidget> Control* Find(const QString& name) const {
        return form->findChild<Control*>(name);
    }

    QString RequirementTexts() const {
        QStringList texts;
        for (QLineEdit* box : form->RequirementBoxes) {
            texts << box->text();
        }
        return texts.join(QLatin1Char(' '));
    }
};

// Replaces the field's whole text as a paste over a selection does.
inline void PasteText(NumberField* field, const QString& text) {
    auto* edit = field->findChild<QLineEdit*>();
    edit->selectAll();
    edit->insert(text);
}
