#include "WeaponCombo.h"

#include "NameEncoding.h"
#include "ShownName.h"
#include "WeaponNamesModel.h"

WeaponCombo::WeaponCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(8);
    setInsertPolicy(NoInsert);
    names_ = new WeaponNamesModel(this);
    setModel(names_);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!programIsSelecting_) {
            emit userChanged();
        }
    });
}

void WeaponCombo::RemoveAllEntries() {
    programIsSelecting_ = true;
    names_->Clear();
    programIsSelecting_ = false;
}

void WeaponCombo::AppendEntries(const std::vector<std::string>& names) {
    programIsSelecting_ = true;
    names_->Append(names);
    // A pick-only list selects its first entry by itself; nothing is selected
    // until the user or the restore of the last inputs selects.
    setCurrentIndex(-1);
    programIsSelecting_ = false;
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
        if (sovrell::NamesEqualIgnoringCase(names[i], name, LeadsDoubleByteInSystemCodePage)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void WeaponCombo::SelectPosition(int position) {
    programIsSelecting_ = true;
    setCurrentIndex(position);
    programIsSelecting_ = false;
}
