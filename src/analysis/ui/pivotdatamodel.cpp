/*
 * Shows the raw rows of a TPivotData as a flat read-only table, one column per field. The model
 * keeps only a pointer it does not own. SetData resets the model, so views re-read everything. The
 * caller must keep the data alive until SetData is given another pointer or nullptr.
 */
#include "analysis/ui/pivotdatamodel.h"

#include "analysis/pivotresult.h"

namespace nolt {

TPivotDataModel::TPivotDataModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void TPivotDataModel::SetData(const TPivotData* data)
{
    beginResetModel();
    m_data = data;
    endResetModel();
}

int TPivotDataModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children, and no data means no rows.
    return parent.isValid() || !m_data ? 0 : m_data->RowCount();
}

int TPivotDataModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_data ? 0 : m_data->FieldCount();
}

QVariant TPivotDataModel::data(const QModelIndex& index, int role) const
{
    if (!m_data || !index.isValid())
        return {};
    // The field's kind decides both the alignment and how the text is produced.
    const bool number = m_data->Fields()[index.column()].kind == TPivotFieldKind::Number;
    if (role == Qt::TextAlignmentRole)
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (number)
        return FormatPivotNumber(m_data->Number(index.column(), index.row()));
    // Non-number fields hold codes per row, and Label turns a code back into its text. Number,
    // Code and Label take the column first, then the row.
    return m_data->Label(index.column(), m_data->Code(index.column(), index.row()));
}

QVariant TPivotDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_data && section < m_data->FieldCount() ? m_data->Fields()[section].caption : QVariant();
}

} // namespace nolt
