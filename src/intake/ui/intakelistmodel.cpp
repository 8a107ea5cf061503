/*
 * A table model that holds no rows itself: counting, ticking and removal go through the Access
 * callbacks, and each Column supplies text, an icon or a check box per row. Changes made through
 * the model emit their own signals. A change made to the list directly needs Reload or RowChanged.
 */
#include "intake/ui/intakelistmodel.h"

namespace nolt {

TIntakeListModel::TIntakeListModel(Access access, QVector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_access(std::move(access)), m_columns(std::move(columns))
{
}

int TIntakeListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no child rows.
    return parent.isValid() ? 0 : m_access.count();
}

int TIntakeListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant TIntakeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Column& column = m_columns[index.column()];
    // The check state is tested first, so one column may answer several roles.
    if (column.check && role == Qt::CheckStateRole)
        return m_access.active(index.row()) ? Qt::Checked : Qt::Unchecked;
    if (column.icon && role == Qt::DecorationRole)
        return column.icon(index.row());
    // The tool tip repeats the display text.
    if (column.text && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return column.text(index.row());
    return {};
}

bool TIntakeListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only check-box columns accept edits, and only of the check state.
    if (!index.isValid() || role != Qt::CheckStateRole || !m_columns[index.column()].check)
        return false;
    // Any state other than Checked, including partly checked, stores false.
    m_access.setActive(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TIntakeListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && m_columns[index.column()].check)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TIntakeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TIntakeListModel::Reload()
{
    beginResetModel();
    // An empty reset makes views read every row again after the list was replaced.
    endResetModel();
}

void TIntakeListModel::RowChanged(int row)
{
    // Rows out of range are ignored.
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TIntakeListModel::SetAllActive(bool active)
{
    for (int row = 0; row < rowCount(); ++row)
        m_access.setActive(row, active);
    // One signal covers the whole grid; it is skipped when there are no rows, since index(-1, …)
    // would be invalid.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::CheckStateRole});
}

void TIntakeListModel::RemoveListRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // The begin/end pair makes views drop the row together with the list entry.
    beginRemoveRows(QModelIndex(), row, row);
    m_access.remove(row);
    endRemoveRows();
}

} // namespace nolt
