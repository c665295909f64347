// The weapon selector's entries: the names as the weapon file's bytes, decoded
// for showing only when asked (ShownName). Holding the bytes and nothing else
// keeps a file of many thousand weapons cheap to list.
#pragma once

#include <QAbstractListModel>

#include <string>
#include <vector>

class WeaponNamesModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    void Clear();
    void Append(const std::vector<std::string>& names);
    const std::vector<std::string>& Names() const { return names_; }

    // The row of the first entry whose shown text begins with the prefix,
    // the case of letters ignored; -1 when there is none.
    int FirstStartingWith(const QString& prefix) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    QString Shown(int row) const;

    std::vector<std::string> names_;
};
