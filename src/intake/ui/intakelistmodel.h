// TIntakeListModel: shows one of the intake window's in-memory lists
// (files, sheets, tables) in a grid — a check box on the Active field, the
// other columns read-only — and lets the user tick, untick all, or delete
// rows of the list itself.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QVector>

#include <functional>

namespace nolt {

class TIntakeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Access {
        std::function<int()> count;
        std::function<bool(int)> active;
        std::function<void(int, bool)> setActive;
        std::function<void(int)> remove;
    };
    struct Column {
        QString title;
        std::function<QString(int)> text;   // empty for the check-box and icon columns
        std::function<QIcon(int)> icon;
        bool check = false;
    };

    TIntakeListModel(Access access, QVector<Column> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The list changed underneath (rebuilt, loaded).
    void Reload();
    void RowChanged(int row);
    // "Всички" / "Никой".
    void SetAllActive(bool active);
    void RemoveListRow(int row);

private:
    Access m_access;
    QVector<Column> m_columns;
};

} // namespace nolt
