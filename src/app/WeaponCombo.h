// The weapon selector: a pick-only drop-down list of weapon names. Names are
// kept as the bytes of the weapon file; the list shows them as UTF-8 when they
// are valid UTF-8, otherwise in the system's 8-bit code page (ShownName). Its
// userChanged() signal fires only when the user changes the selection, never
// when the program fills or selects.
#pragma once

#include <QComboBox>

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
    // ignored (the second byte of a double-byte character is no letter); -1
    // when there is none.
    int FindEntry(std::string_view name) const;

    // Selects that position (-1 selects nothing) without firing userChanged().
    void SelectPosition(int position);

  signals:
    void userChanged();

  private:
    WeaponNamesModel* names_ = nullptr;
    bool programIsSelecting_ = false;
};
