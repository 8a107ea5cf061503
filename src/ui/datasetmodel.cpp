/*
 * Adapts a TDataSet to Qt's table model so a grid can show and edit its rows. The constructor
 * turns each dataset signal into the matching model notification, so views follow opens, fetches,
 * inserts, deletes and edits without polling. Model columns map to dataset fields either by
 * position, when no grid columns are set, or by each column's field name. Reads go through
 * DisplayText and FormatValue. Writes go through setData, which moves the current row and calls
 * SetValue; any exception is turned into errorOccurred. Footer figures are computed on demand, and
 * footersChanged is raised after every change that can alter them.
 */
#include "ui/datasetmodel.h"

#include "spreadsheet/cellvariant.h"
#include "ui/lookuplist.h"

#include <QDate>
#include <QDateTime>

#include <exception>

namespace nolt {

TDataSetModel::TDataSetModel(TDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    // Each about/done signal pair brackets a begin/end model call, so a view sees the row count
    // change only between the two.
    connect(dataSet, &TDataSet::aboutToReset, this, [this] { beginResetModel(); });
    connect(dataSet, &TDataSet::resetDone, this, [this] {
        endResetModel();
        emit footersChanged();
    });
    connect(dataSet, &TDataSet::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(dataSet, &TDataSet::rowsInsertedDone, this, [this] {
        endInsertRows();
        emit footersChanged();
    });
    connect(dataSet, &TDataSet::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    connect(dataSet, &TDataSet::rowRemovedDone, this, [this] {
        endRemoveRows();
        emit footersChanged();
    });
    // A negative row means there is no row to repaint, so only the footers are refreshed.
    connect(dataSet, &TDataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit footersChanged();
    });
    connect(dataSet, &TDataSet::allRowsChanged, this, [this] {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        emit footersChanged();
    });
}

void TDataSetModel::SetColumns(const QVector<TGridColumn>& columns)
{
    // A reset makes views read the column count and headers again, because both come from
    // m_columns.
    beginResetModel();
    m_columns = columns;
    endResetModel();
    emit footersChanged();
}

TGridColumn TDataSetModel::Column(int column) const
{
    // QVector::value returns a default TGridColumn for an index outside the list, so a bad column
    // gives an empty field name instead of failing.
    if (!m_columns.isEmpty())
        return m_columns.value(column);
    TGridColumn c;
    if (m_dataSet && column >= 0 && column < m_dataSet->FieldCount()) {
        c.field = m_dataSet->FieldName(column);
        c.title = m_dataSet->FieldLabel(column);
    }
    return c;
}

// With grid columns set, the field is looked up by name on every call, so the mapping still holds
// if a reopen changes the field order. It gives -1 when a column names a field the set lacks.
int TDataSetModel::FieldOf(int column) const
{
    if (!m_dataSet || !m_dataSet->IsActive())
        return -1;
    if (m_columns.isEmpty())
        return column < m_dataSet->FieldCount() ? column : -1;
    if (column < 0 || column >= m_columns.size())
        return -1;
    return m_dataSet->FieldIndex(m_columns[column].field);
}

int TDataSetModel::ColumnOfField(const QString& field) const
{
    // Compares without case, like FieldIndex does.
    for (int c = 0; c < columnCount(); ++c)
        if (Column(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool TDataSetModel::isCheckColumn(int column) const
{
    return Column(column).kind == TGridColumn::Kind::CheckBox;
}

QString TDataSetModel::FormatValue(const QVariant& value)
{
    // NULL and invalid values both show as empty text.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Numbers go through the spreadsheet's number format. Types without a case here, such as
        // integers, fall back to toString, so 42 shows as "42".
        return CellVariant::formatNumber(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    default:
        return value.toString();
    }
}

QString TDataSetModel::DisplayText(int row, int column) const
{
    const int field = FieldOf(column);
    if (field < 0)
        return {};
    const QVariant v = m_dataSet->Value(row, field);
    const TGridColumn c = Column(column);
    // The stored value is formatted and then found in pickValues, and the item at the same index
    // is shown. For example, with pickValues ["1","2"] and pickItems ["Yes","No"], a stored 2
    // shows "No". A value not in the list shows its own text.
    if (c.kind == TGridColumn::Kind::PickList && !c.pickValues.isEmpty()) {
        const int i = c.pickValues.indexOf(FormatValue(v));
        return i >= 0 ? c.pickItems.value(i) : FormatValue(v);
    }
    return FormatValue(v);
}

QString TDataSetModel::FooterText(int column) const
{
    const TGridColumn c = Column(column);
    switch (c.footer) {
    case TGridColumn::Footer::None:
        return {};
    case TGridColumn::Footer::Text:
        return c.footerText;
    case TGridColumn::Footer::Count: {
        if (!m_dataSet || !m_dataSet->IsActive())
            return QStringLiteral("0");
        // "+" marks the count as a lower bound. For example, 256 rows read with more pending shows
        // "256+".
        QString t = QString::number(m_dataSet->RecordCount());
        if (m_dataSet->CanFetchMore())
            t += QLatin1Char('+');
        return t;
    }
    case TGridColumn::Footer::Sum: {
        const int field = FieldOf(column);
        if (field < 0)
            return {};
        double sum = 0;
        // Only rows already read are summed; NULL converts to 0 and adds nothing.
        for (int r = 0; r < m_dataSet->RecordCount(); ++r)
            sum += m_dataSet->Value(r, field).toDouble();
        QString t = CellVariant::formatNumber(sum);
        if (m_dataSet->CanFetchMore())
            t += QLatin1Char('+');
        return t;
    }
    }
    return {};
}

TColumnFilter TDataSetModel::FilterFor(int column, const QString& text) const
{
    TColumnFilter f;
    const int field = FieldOf(column);
    if (field < 0)
        return f;
    // Look-up columns filter on the key field, not the shown text, so the typed text is mapped to
    // its key through the look-up list.
    if (m_dataSet->FieldKindOf(field) == TDataSet::FieldKind::Lookup) {
        f.field = m_dataSet->FieldKeyField(field);
        f.kind = FilterKind::Key;
        TLookupList* lookup = m_dataSet->FieldLookup(field);
        if (!text.isEmpty())
            f.value = lookup ? lookup->KeyOf(text) : QVariant();
        // A text that names no item matches nothing rather than everything.
        if (!text.isEmpty() && !f.value.isValid())
            f.value = QVariant(qlonglong(-1));
        return f;
    }
    f.field = m_dataSet->FieldName(field);
    f.text = text;
    const TGridColumn c = Column(column);
    if (c.kind == TGridColumn::Kind::PickList && !c.pickValues.isEmpty() && !text.isEmpty()) {
        // The typed text is the shown item, so it is mapped back to its stored value; text that
        // matches no item is used as it is.
        const int i = c.pickItems.indexOf(text);
        f.kind = FilterKind::Key;
        f.value = i >= 0 ? QVariant(c.pickValues[i]) : QVariant(text);
        return f;
    }
    // Any type not listed here, including QString, is filtered as text.
    switch (m_dataSet->FieldType(field).id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        f.kind = FilterKind::Number;
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        f.kind = FilterKind::Date;
        break;
    default:
        f.kind = FilterKind::Text;
    }
    return f;
}

int TDataSetModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table, so no index has child rows.
    if (parent.isValid() || !m_dataSet)
        return 0;
    return m_dataSet->RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataSet)
        return 0;
    if (!m_columns.isEmpty())
        return static_cast<int>(m_columns.size());
    // A closed set with no grid columns has no columns at all.
    return m_dataSet->IsActive() ? m_dataSet->FieldCount() : 0;
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataSet)
        return {};
    const int field = FieldOf(index.column());
    if (field < 0)
        return {};
    const bool check = isCheckColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Check-box columns show no text, only a check state.
        return check ? QVariant() : QVariant(DisplayText(index.row(), index.column()));
    case Qt::CheckStateRole:
        if (!check)
            return {};
        // Only the value 1 is checked; 0, NULL and any other value show as unchecked.
        return m_dataSet->Value(index.row(), field).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        const int type = m_dataSet->FieldType(field).id();
        if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double
            || type == QMetaType::Short)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // True marks a required cell that is still empty, so a view can highlight it before a post is
    // refused.
    case Qt::UserRole: {   // required and still empty
        if (!m_dataSet->FieldRequired(field))
            return false;
        const QVariant v = m_dataSet->Value(index.row(), field);
        return !v.isValid() || v.isNull() || v.toString().isEmpty();
    }
    default:
        return {};
    }
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !m_dataSet)
        return false;
    const int field = FieldOf(index.column());
    if (field < 0)
        return false;
    try {
        // Moving to another row first posts any pending edit there. If that post throws, the catch
        // below reports it and the new value is not written.
        m_dataSet->SetCurrentRow(index.row());
        const TGridColumn c = Column(index.column());
        if (role == Qt::CheckStateRole && c.kind == TGridColumn::Kind::CheckBox) {
            // The check state arrives as Qt::Checked (2) or Qt::Unchecked (0) and is stored as 1
            // or 0.
            const bool on = value.toInt() == Qt::Checked;
            m_dataSet->SetValue(field, on ? 1 : 0);
            return true;
        }
        if (role != Qt::EditRole)
            return false;
        QVariant v = value;
        if (c.kind == TGridColumn::Kind::PickList && !c.pickValues.isEmpty()) {
            const int i = c.pickItems.indexOf(value.toString());
            if (i >= 0)
                v = c.pickValues[i];
        }
        // An unchanged text does not start an edit.
        if (v.toString() == DisplayText(index.row(), index.column()) && !m_dataSet->IsEditing())
            return true;
        m_dataSet->SetValue(field, v);
        return true;
    } catch (const std::exception& e) {
        // Dataset refusals (DataSetError) and database errors both end up here as text, and the
        // cell keeps its old value.
        emit errorOccurred(QString::fromUtf8(e.what()));
        return false;
    }
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int field = FieldOf(index.column());
    if (field < 0)
        return f;
    const TGridColumn c = Column(index.column());
    // The row being inserted is writable only when insert SQL exists; every other row needs modify
    // SQL. Both cases also require that neither the column nor the field is read-only.
    const bool inserting = m_dataSet->State() == TDataSetState::Insert
                        && index.row() == m_dataSet->CurrentRow();
    const bool writable = (inserting ? m_dataSet->CanInsert() : m_dataSet->CanModify())
                       && !c.readOnly && !m_dataSet->FieldReadOnly(field);
    if (!writable)
        return f;
    if (c.kind == TGridColumn::Kind::CheckBox)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return Column(section).title;
    return {};
}

bool TDataSetModel::canFetchMore(const QModelIndex& parent) const
{
    // Views call this as they scroll near the end. FetchMore then reads up to FetchBlock rows, and
    // its insert signals update the model.
    return !parent.isValid() && m_dataSet && m_dataSet->CanFetchMore();
}

void TDataSetModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_dataSet)
        return;
    try {
        // A failed fetch is reported and not rethrown, because Qt calls this from view code that
        // does not expect exceptions.
        m_dataSet->FetchMore();
    } catch (const std::exception& e) {
        emit errorOccurred(QString::fromUtf8(e.what()));
    }
}

} // namespace nolt
