#include "WeaponCombo.h"

#include "ApplicationStyle.h"
#include "NameEncoding.h"
#include "SystemCodePage.h"
#include "TypedText.h"
#include "WeaponNamesModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QScopedValueRollback>
#include <QWheelEvent>

namespace {

constexpr quint64 kNewSearchPauseMs = 500;

// Alt+Up, Alt+Down and F4 open the closed list and close the open one, as a
// drop-down list's keys do on Windows.
bool TogglesTheList(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        return event.modifiers() & Qt::AltModifier;
    case Qt::Key_F4:
        return event.modifiers() == Qt::NoModifier;
    default:
        return false;
    }
}

} // namespace

// The open list: typing moves its highlight by the selector's own search.
class WeaponListView : public QListView {
  public:
    explicit WeaponListView(WeaponCombo* combo) : combo_(combo) {}

    // The item views' own search (which goes to the next match) is not used.
    void keyboardSearch(const QString&) override {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const std::optional<int> found = combo_->TypeAhead(*event);
        if (!found) {
            QListView::keyPressEvent(event);
            return;
        }
        event->accept();
        if (*found >= 0) {
            setCurrentIndex(model()->index(*found, 0));
        }
    }

  private:
    WeaponCombo* combo_;
};

// The model comes first: the list and its view are made when first asked
// for, and each of these steps would otherwise make the default ones only to
// replace them.
WeaponCombo::WeaponCombo(QWidget* parent) : QComboBox(parent) {
    // The open list drops down below the selector by the application's style.
    UseApplicationStyle();
    setEditable(false);
    names_ = new WeaponNamesModel(this);
    setModel(names_);
    setView(new WeaponListView(this));
    // Installed after the list's own filter, so it sees the keys first.
    view()->installEventFilter(this);
    setMaxVisibleItems(8);
    setInsertPolicy(NoInsert);
    // The wheel gives no focus (a combo box's default would).
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!programIsSelecting_) {
            emit userChanged();
        }
    });
}

void WeaponCombo::RemoveAllEntries() {
    const QScopedValueRollback programIsSelecting(programIsSelecting_, true);
    names_->Clear();
}

void WeaponCombo::AppendEntries(const std::vector<std::string>& names) {
    const QScopedValueRollback programIsSelecting(programIsSelecting_, true);
    names_->Append(names);
    // A pick-only list selects its first entry by itself; nothing is selected
    // until the user or the restore of the last inputs selects.
    setCurrentIndex(-1);
}

std::string WeaponCombo::SelectedName() const {
    if (currentIndex() < 0) {
        return std::string();
    }
    return names_->Names()[static_cast<std::size_t>(currentIndex())];
}

int WeaponCombo::FindEntry(std::string_view name) const {
    const auto& names = names_->Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (sovrell::NamesEqualIgnoringCase(names[i], name, LeadsDoubleByteInSystemCodePage,
                                            UpperCaseInSystemCodePage)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void WeaponCombo::SelectPosition(int position) {
    const QScopedValueRollback programIsSelecting(programIsSelecting_, true);
    setCurrentIndex(position);
}

std::optional<int> WeaponCombo::TypeAhead(const QKeyEvent& event) {
    const QString typed = TypedText(event);
    // The key's own time stamp: the pause is the user's, not the program's.
    const quint64 time = event.timestamp();
    if (typed.isEmpty()) {
        return std::nullopt;
    }
    const bool searching = !searchText_.isEmpty() && time - lastTypedTime_ < kNewSearchPauseMs;
    searchText_ = searching ? searchText_ + typed : typed;
    lastTypedTime_ = time;
    return names_->FirstStartingWith(searchText_);
}

void WeaponCombo::keyPressEvent(QKeyEvent* event) {
    const std::optional<int> found = TypeAhead(*event);
    if (!found) {
        StepOrPassOn(event);
        return;
    }
    event->accept();
    if (*found >= 0 && *found != currentIndex()) {
        setCurrentIndex(*found);
    }
}

// Left and Right move the selection as Up and Down do (a drop-down list's
// keys on Windows); with Alt or Ctrl they do nothing here. Alt+Up, Alt+Down
// and F4 open the list. Other keys are the combo box's.
void WeaponCombo::StepOrPassOn(QKeyEvent* event) {
    if (TogglesTheList(*event)) {
        event->accept();
        showPopup();
        return;
    }
    const bool sideways = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (!sideways) {
        QComboBox::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    QKeyEvent step(event->type(), event->key() == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down,
                   event->modifiers(), event->text(), event->isAutoRepeat(), event->count());
    QComboBox::keyPressEvent(&step);
    event->setAccepted(step.isAccepted());
}

// Only the user's choice from the list or the keyboard changes the weapon.
void WeaponCombo::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

// Alt+Up, Alt+Down and F4 close the open list and pick nothing, wherever its
// highlight is, and are taken from the shortcuts too. Qt 6.4.2's list closes
// on F4 and Alt+Down by itself, without picking; Alt+Up it leaves to the list
// view, which would move the highlight. All three are handled here, so that
// they do the same whatever the Qt in use does with each.
bool WeaponCombo::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (watched != view() || !key || !TogglesTheList(*static_cast<QKeyEvent*>(event))) {
        return QComboBox::eventFilter(watched, event);
    }
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        hidePopup();
    }
    return true;
}
