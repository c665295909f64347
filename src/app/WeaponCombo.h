// The weapon selector: a pick-only drop-down list of weapon names. Names are
// kept as the bytes of the weapon file; the list shows them as UTF-8 when they
// are valid UTF-8, otherwise in the system's 8-bit code page (ShownName). Its
// userChanged() signal fires only when the user changes the selection, never
// when the program fills or selects.
//
// The arrow keys move the selection: Up and Left to the entry before, Down and
// Right to the one after.
//
// Typing selects the first entry that begins with the characters typed, the
// case of letters ignored; a pause of 500 ms or more between two typed keys
// starts a new search. Every typed character is part of the search, a space
// too (a name may begin with one); a key held with Alt (not AltGr) is no
// typing. Text that an input method commits (a Japanese input method, a dead
// key or a compose sequence) searches in the same way, on the closed selector
// and in the open list: its characters count as typed at the moment of the
// commit; the text being composed shows over the selector's text (in the open
// list over the highlighted entry) and changes nothing until it is committed.
// Alt+Up, Alt+Down and F4 open the closed list and close the open one without
// picking: they never change the selection. In the open list F4 with any
// modifier closes it without picking too, as Escape does; Alt+F4 then asks the
// window to close, as it does when the list is closed. Selecting the entry that
// is already selected fires nothing. The mouse wheel over the closed selector
// changes nothing and gives it no focus; the open list scrolls with it. The
// open list shows at most 8 entries and scrolls beyond that, under every
// style.
#pragma once

#include <QComboBox>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class WeaponNamesModel;

class WeaponCombo : public QComboBox {
    Q_OBJECT

  public:
    explicit WeaponCombo(QWidget* parent);

    void RemoveAllEntries();
    // Appends the names at the end, in their order; nothing is selected after.
    void AppendEntries(const std::vector<std::string>& names);

    // The selected entry's bytes; empty when nothing is selected.
    std::string SelectedName() const;

    // The position of the first entry equal to the name with letter case
    // ignored by the system's rules for its code page (the second byte of a
    // double-byte character is no letter); -1 when there is none.
    int FindEntry(std::string_view name) const;

    // Selects that position (-1 selects nothing) without firing userChanged().
    void SelectPosition(int position);

    // A steady clock in milliseconds, which times the text that input methods
    // commit (keys carry their own time). A monotonic clock unless replaced.
    using Clock = std::function<quint64()>;
    void UseClock(Clock clock);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  signals:
    void userChanged();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class WeaponListView;

    // For a key that types into the search: the first entry that begins with
    // the letters typed so far (-1 when none does). Nothing for other keys.
    std::optional<int> TypeAhead(const QKeyEvent& event);
    // For committed text: as TypeAhead, its characters typed now.
    std::optional<int> TypeAhead(const QInputMethodEvent& event);
    // Adds the text to the search, or begins a new one after a pause; the
    // key's time stamp when a key typed it.
    int Search(const QString& typed, std::optional<quint64> keyTime);
    // Selects the entry that a search found, as a user's change.
    void SelectFound(int found);
    // Where the selector shows the selected name.
    QRect TextRect() const;
    // A key that types nothing.
    void StepOrPassOn(QKeyEvent* event);

    WeaponNamesModel* names_ = nullptr;
    bool programIsSelecting_ = false;
    Clock clock_;
    // The text that an input method is composing, shown until it commits.
    QString composing_;
    QString searchText_;
    // When the last text was typed: the key's time stamp (none for committed
    // text), and the clock's time.
    std::optional<quint64> lastKeyTime_;
    quint64 lastTypedClock_ = 0;
};
