#include "WeaponCombo.h"

#include "ApplicationStyle.h"
#include "NameEncoding.h"
#include "SystemCodePage.h"
#include "TypedText.h"
#include "WeaponNamesModel.h"

#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

#include <chrono>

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

// The keys that close the open list without picking, besides Escape: those
// above, and F4 with any modifier.
bool ClosesTheOpenList(const QKeyEvent& event) {
    return TogglesTheList(event) || event.key() == Qt::Key_F4;
}

// Where an input method shows the text being composed: at the start of the
// given rectangle, as a text cursor its height.
QRect CursorAtStartOf(const QRect& text) {
    return QRect(text.topLeft(), QSize(1, text.height()));
}

// The text that an input method is composing, drawn over the text in the
// rectangle as an edit box shows it: on the box's colours, underlined.
void PaintComposing(QWidget* widget, const QRect& text, const QString& composing) {
    if (composing.isEmpty()) {
        return;
    }
    QPainter painter(widget);
    const QPalette& palette = widget->palette();
    painter.fillRect(text, palette.base());
    QFont font = widget->font();
    font.setUnderline(true);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::Text));
    const QString shown = QFontMetrics(font).elidedText(composing, Qt::ElideLeft, text.width() - 2);
    painter.drawText(text.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

// What an input method asks of a control without an edit box. Whether it
// takes input methods is the widget's attribute, which Qt reads too: one
// switch, never an answer that says otherwise.
QVariant PickOnlyInputMethodQuery(const QWidget& widget, Qt::InputMethodQuery query,
                                  const QRect& cursor) {
    switch (query) {
    case Qt::ImEnabled:
        return widget.testAttribute(Qt::WA_InputMethodEnabled);
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
    case Qt::ImInputItemClipRectangle:
        return cursor;
    case Qt::ImFont:
        return widget.font();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return 0;
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor:
        return QString();
    case Qt::ImHints:
        return int(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    default:
        return QVariant();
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
        Highlight(*event, *found);
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        composing_ = event->preeditString();
        viewport()->update();
        const std::optional<int> found = combo_->TypeAhead(*event);
        Highlight(*event, found.value_or(-1));
    }

    void paintEvent(QPaintEvent* event) override {
        QListView::paintEvent(event);
        const QRect entry = visualRect(currentIndex());
        PaintComposing(viewport(), entry.isValid() ? entry : viewport()->rect(), composing_);
    }

    void hideEvent(QHideEvent* event) override {
        composing_.clear();
        QListView::hideEvent(event);
    }

    // The text being composed shows over the highlighted entry's text.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
        const QRect entry = visualRect(currentIndex()).translated(viewport()->pos());
        const QRect text = entry.isValid() ? entry : viewport()->geometry();
        const QVariant answer = PickOnlyInputMethodQuery(*this, query, CursorAtStartOf(text));
        return answer.isValid() ? answer : QListView::inputMethodQuery(query);
    }

    // The item views take input methods for editing, and so switch them off
    // for entries that cannot be edited; this list takes them for its search.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QListView::currentChanged(current, previous);
        setAttribute(Qt::WA_InputMethodEnabled);
        if (hasFocus()) {
            QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
        }
    }
    void focusInEvent(QFocusEvent* event) override {
        QListView::focusInEvent(event);
        setAttribute(Qt::WA_InputMethodEnabled);
    }

  private:
    void Highlight(QEvent& event, int found) {
        event.accept();
        if (found >= 0) {
            setCurrentIndex(model()->index(found, 0));
        }
    }

    WeaponCombo* combo_;
    QString composing_;
};

// The model comes first: the list and its view are made when first asked
// for, and each of these steps would otherwise make the default ones only to
// replace them.
WeaponCombo::WeaponCombo(QWidget* parent) : QComboBox(parent) {
    // The open list drops down below the selector by the application's style.
    UseApplicationStyle();
    setEditable(false);
    // Input methods, dead keys and compose deliver their text only to a
    // control that takes it (a pick-only combo box would not).
    setAttribute(Qt::WA_InputMethodEnabled);
    UseClock([] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<quint64>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    });
    names_ = new WeaponNamesModel(this);
    setModel(names_);
    setView(new WeaponListView(this));
    view()->setAttribute(Qt::WA_InputMethodEnabled);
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

void WeaponCombo::UseClock(Clock clock) {
    clock_ = std::move(clock);
}

std::optional<int> WeaponCombo::TypeAhead(const QKeyEvent& event) {
    const QString typed = TypedText(event);
    if (typed.isEmpty()) {
        return std::nullopt;
    }
    // The key's own time stamp: the pause is the user's, not the program's.
    return Search(typed, event.timestamp());
}

std::optional<int> WeaponCombo::TypeAhead(const QInputMethodEvent& event) {
    const QString typed = CommittedText(event.commitString());
    if (typed.isEmpty()) {
        return std::nullopt;
    }
    return Search(typed, std::nullopt);
}

// Between two keys the pause is told by their time stamps; committed text
// carries no time of its own, so a pause before or after it is told by the
// clock, at the moment each reached the selector.
int WeaponCombo::Search(const QString& typed, std::optional<quint64> keyTime) {
    const quint64 now = clock_();
    const quint64 pause =
        keyTime && lastKeyTime_ ? *keyTime - *lastKeyTime_ : now - lastTypedClock_;
    const bool searching = !searchText_.isEmpty() && pause < kNewSearchPauseMs;
    searchText_ = searching ? searchText_ + typed : typed;
    lastKeyTime_ = keyTime;
    lastTypedClock_ = now;
    return names_->FirstStartingWith(searchText_);
}

void WeaponCombo::keyPressEvent(QKeyEvent* event) {
    const std::optional<int> found = TypeAhead(*event);
    if (!found) {
        StepOrPassOn(event);
        return;
    }
    event->accept();
    SelectFound(*found);
}

// Committed text searches as typed keys do; the text being composed changes
// nothing. While the list is open its text is the list's, whichever control
// it reaches: on Windows the window keeps the keyboard focus under the open
// list, so an input method hands its text to the selector behind it.
void WeaponCombo::inputMethodEvent(QInputMethodEvent* event) {
    if (view()->isVisible()) {
        QCoreApplication::sendEvent(view(), event);
        return;
    }
    event->accept();
    composing_ = event->preeditString();
    update();
    const std::optional<int> found = TypeAhead(*event);
    if (found) {
        SelectFound(*found);
    }
}

// The entry that the search found, unless it is selected already (-1: none
// found, the selection stays).
void WeaponCombo::SelectFound(int found) {
    if (found >= 0 && found != currentIndex()) {
        setCurrentIndex(found);
    }
}

// The text being composed shows where the selector shows the selected name.
QVariant WeaponCombo::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QVariant answer = PickOnlyInputMethodQuery(*this, query, CursorAtStartOf(TextRect()));
    return answer.isValid() ? answer : QComboBox::inputMethodQuery(query);
}

QRect WeaponCombo::TextRect() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                   this);
}

void WeaponCombo::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    PaintComposing(this, TextRect(), composing_);
}

// An input method ends its composition when the focus leaves.
void WeaponCombo::focusOutEvent(QFocusEvent* event) {
    composing_.clear();
    update();
    QComboBox::focusOutEvent(event);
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

// Alt+Up, Alt+Down and F4 with any modifier close the open list and pick
// nothing, wherever its highlight is. They are taken from the shortcuts too
// (Ctrl+F4 is one) and from the list's own handling. Qt 6.4 itself closes the
// list without picking on F4 (with any modifier) and on Alt+Down, but on
// Alt+Up it moves the highlight and leaves the list open; taken here, none of
// them hangs on what a version of Qt does with them. Alt+F4 then asks the
// window to close: on X11 the open list holds the keyboard, so the window
// manager never sees it (on Windows the system takes it before the list).
bool WeaponCombo::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (watched != view() || !key || !ClosesTheOpenList(*static_cast<QKeyEvent*>(event))) {
        return QComboBox::eventFilter(watched, event);
    }
    event->accept();
    if (event->type() != QEvent::KeyPress) {
        return true;
    }
    hidePopup();
    const auto& press = *static_cast<QKeyEvent*>(event);
    if (press.key() == Qt::Key_F4 && (press.modifiers() & Qt::AltModifier)) {
        window()->close();
    }
    return true;
}
