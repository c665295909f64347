/*
 * Keeps the names as raw bytes and decodes a row anew for each request, so display and prefix
 * search work on the same text.
 */
#include "WeaponNamesModel.h"

#include "ShownName.h"

void WeaponNamesModel::Clear() {
    if (names_.empty()) {
        return;
    }
    beginResetModel();
    names_.clear();
    endResetModel();
}

void WeaponNamesModel::Append(const std::vector<std::string>& names) {
    if (names.empty()) {
        return;
    }
    const int first = static_cast<int>(names_.size());
    // The last row is inclusive: 2 names added to 3 give rows 3 to 4.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(names.size()) - 1);
    names_.insert(names_.end(), names.begin(), names.end());
    endInsertRows();
}

int WeaponNamesModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is an entry, which has no children.
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant WeaponNamesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return QVariant();
    }
    return Shown(index.row());
}

int WeaponNamesModel::FirstStartingWith(const QString& prefix) const {
    for (int row = 0; row < rowCount(); ++row) {
        if (Shown(row).startsWith(prefix, Qt::CaseInsensitive)) {
            return row;
        }
    }
    return -1;
}

QString WeaponNamesModel::Shown(int row) const {
    // Unchecked index: both callers pass only rows below rowCount().
    return ShownName(names_[static_cast<std::size_t>(row)]);
}
