/*
 * Implements the Qt model side of a tick list on pure virtual hooks that the row-typed subclass
 * supplies. When ticks are on, view column 0 is the tick column and each other view column is
 * shifted by one onto a data column, so view column 3 reads data column 2. Changes made through
 * this class emit their own signals. Changes made to the rows elsewhere must be announced through
 * Reload or RowChanged.
 */
#include "ui/ticklistmodel.h"

namespace nolt {

TTickListModel::TTickListModel(bool withTicks, QObject* parent)
    : QAbstractTableModel(parent), m_withTicks(withTicks)
{
}

int TTickListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : RowTotal();
}

int TTickListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : DataColumns() + (m_withTicks ? 1 : 0);
}

QVariant TTickListModel::data(const QModelIndex& index, int role) const
{
    // Rows past RowTotal get an empty value and never reach RowData.
    if (!index.isValid() || index.row() >= RowTotal())
        return {};
    // The tick cell answers only the check-state role, so it shows no text and no tool tip.
    if (m_withTicks && index.column() == 0)
        return role == Qt::CheckStateRole ? QVariant(Ticked(index.row()) ? Qt::Checked : Qt::Unchecked) : QVariant();
    const int column = index.column() - (m_withTicks ? 1 : 0);
    // Long texts show whole in the tool tip.
    if (role == Qt::ToolTipRole) {
        // A column without its own tool tip falls back to its display text, so a cut-off cell
        // shows in full when hovered.
        const QVariant tip = RowData(index.row(), column, Qt::ToolTipRole);
        return tip.isValid() ? tip : RowData(index.row(), column, Qt::DisplayRole);
    }
    return RowData(index.row(), column, role);
}

bool TTickListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !m_withTicks || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    // Any value other than Qt::Checked, partially checked included, unticks the row.
    SetTicked(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TTickListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && m_withTicks && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TTickListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // The tick column's header stays blank.
        if (m_withTicks && section == 0)
            return QString();
        const int column = section - (m_withTicks ? 1 : 0);
        if (column >= 0 && column < DataColumns())
            return ColumnTitle(column);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TTickListModel::SetAllTicked(bool ticked)
{
    if (!m_withTicks)
        return;
    // Each row is ticked first, then one dataChanged covers the whole tick column instead of one
    // signal per row. An empty list emits nothing, since index(0, 0) would be invalid.
    for (int row = 0; row < RowTotal(); ++row)
        SetTicked(row, ticked);
    if (RowTotal() > 0)
        emit dataChanged(index(0, 0), index(RowTotal() - 1, 0), {Qt::CheckStateRole});
}

void TTickListModel::ToggleTick(int row)
{
    if (!m_withTicks || row < 0 || row >= RowTotal())
        return;
    SetTicked(row, !Ticked(row));
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

void TTickListModel::RemoveListRow(int row)
{
    if (row < 0 || row >= RowTotal())
        return;
    // beginRemoveRows has to come before EraseRow, so that views still see the old row count while
    // they get ready for the removal.
    beginRemoveRows(QModelIndex(), row, row);
    EraseRow(row);
    endRemoveRows();
}

void TTickListModel::Reload()
{
    // An empty reset: the data has already changed, and the pair only makes views re-read every
    // row and column.
    beginResetModel();
    endResetModel();
}

void TTickListModel::RowChanged(int row)
{
    // The signal covers every column of the row, the tick column included.
    if (row >= 0 && row < RowTotal())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

} // namespace nolt
