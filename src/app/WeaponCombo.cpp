#include "WeaponCombo.h"

#include "TextCase.h"

namespace {

constexpr int kNameBytesRole = Qt::UserRole;

QByteArray ToBytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

WeaponCombo::WeaponCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(8);
    setInsertPolicy(NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!programIsSelecting_) {
            emit userChanged();
        }
    });
}

void WeaponCombo::RemoveAllEntries() {
    programIsSelecting_ = true;
    clear();
    programIsSelecting_ = false;
}

void WeaponCombo::AppendEntries(const std::vector<std::string>& names) {
    programIsSelecting_ = true;
    for (const auto& name : names) {
        const QByteArray bytes = ToBytes(name);
        addItem(QString::fromLocal8Bit(bytes), bytes);
    }
    // A pick-only list selects its first entry by itself; nothing is selected
    // until the user or the restore of the last inputs selects.
    setCurrentIndex(-1);
    programIsSelecting_ = false;
}

std::string WeaponCombo::SelectedName() const {
    if (currentIndex() < 0) {
        return std::string();
    }
    return currentData(kNameBytesRole).toByteArray().toStdString();
}

int WeaponCombo::FindEntry(std::string_view name) const {
    for (int i = 0; i < count(); ++i) {
        const QByteArray bytes = itemData(i, kNameBytesRole).toByteArray();
        if (sovrell::EqualIgnoringCase(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                name)) {
            return i;
        }
    }
    return -1;
}

void WeaponCombo::SelectPosition(int position) {
    programIsSelecting_ = true;
    setCurrentIndex(position);
    programIsSelecting_ = false;
}
