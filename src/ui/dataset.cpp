/*
 * Holds the rows of a select read through a db::Query cursor in blocks, with a current row and a
 * Browse, Edit or Insert state, and writes each posted change back with configured insert, modify,
 * delete and refresh statements. Every field list starts with the cursor's columns, followed by
 * lookup fields (shown as the text of a key field) and calculated fields. Parameters come from
 * explicit values, the filter and the master's current row, and a detail set is posted and
 * reopened whenever its master moves or resets. Signal pairs such as aboutToReset/resetDone and
 * rowsAboutToBeInserted/rowsInsertedDone bracket each change to the rows so that a model can
 * follow them.
 */
#include "ui/dataset.h"

#include "db/generator.h"
#include "db/query.h"
#include "db/transaction.h"
#include "ui/lookuplist.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <numeric>

namespace nolt {

namespace {

QString joinLines(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

QString upper(const QString& s)
{
    return s.toUpper();
}

// An invalid QVariant and a null one are both treated as NULL, here and everywhere below.
bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Orders two values of one field: NULL first, numbers and dates by value,
// texts by locale-aware comparison.
int compareValues(const QVariant& a, const QVariant& b)
{
    // NULL sorts first, and two NULLs are equal: compareValues(NULL, 5) gives -1 and
    // compareValues(NULL, NULL) gives 0.
    if (isNull(a) || isNull(b))
        return isNull(a) == isNull(b) ? 0 : (isNull(a) ? -1 : 1);
    // If either side is text, both are compared as text, so a number and a string are ordered by
    // their string forms.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return QString::localeAwareCompare(a.toString(), b.toString());
    // Values that cannot be ordered fall through to 0, so the stable sort keeps their original
    // order.
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    return 0;
}

} // namespace

TDataSet::TDataSet(QObject* parent) : QObject(parent) {}

TDataSet::~TDataSet() = default;

// ---- Configuration ----------------------------------------------------------------

void TDataSet::SetGenerator(const QString& field, const QString& generator, int increment)
{
    m_generatorField = field;
    m_generatorName = generator;
    m_generatorIncrement = increment;
}

// Names are stored upper-cased, so SetParam("id") and Param("ID") reach the same entry.
void TDataSet::SetParam(const QString& name, const QVariant& value)
{
    m_params.insert(upper(name), value);
}

QVariant TDataSet::Param(const QString& name) const
{
    return m_params.value(upper(name));
}

// The old master's connections and detail entry go first, so a set follows one master at a time.
void TDataSet::SetMaster(TDataSet* master)
{
    if (m_master) {
        disconnect(m_master, nullptr, this, nullptr);
        m_master->m_details.removeAll(this);
    }
    m_master = master;
    if (master) {
        master->m_details.append(this);
        connect(master, &TDataSet::currentRowChanged, this, &TDataSet::masterMoved);
        connect(master, &TDataSet::resetDone, this, &TDataSet::masterMoved);
    }
}

// Inactive details ignore the master. Posting first keeps the pending edit, which belongs to the
// master's previous row, and reopening runs the select again with the master's new row values as
// parameters.
void TDataSet::masterMoved()
{
    if (!IsActive())
        return;
    Post();
    Reopen();
}

bool TDataSet::HasFilterMarker() const
{
    return nolt::HasFilterMarker(joinLines(m_selectSQL));
}

// removeAll before append keeps each name in the list at most once, however often this is called.
void TDataSet::SetFieldRequired(const QString& field, bool required)
{
    m_required.removeAll(upper(field));
    if (required)
        m_required.append(upper(field));
}

void TDataSet::SetFieldLabel(const QString& field, const QString& label)
{
    m_labels.insert(upper(field), label);
}

void TDataSet::SetFieldReadOnly(const QString& field, bool readOnly)
{
    m_readOnly.removeAll(upper(field));
    if (readOnly)
        m_readOnly.append(upper(field));
}

// Extras only take effect at the next Open, which builds the field list from them.
void TDataSet::AddLookupField(const QString& name, const QString& keyField, TLookupList* lookup)
{
    m_extras.append({name, FieldKind::Lookup, keyField, lookup, {}});
    if (lookup)
        connect(lookup, &TLookupList::changed, this, [this] {
            if (IsActive())
                emit allRowsChanged();
        });
}

void TDataSet::AddCalculatedField(const QString& name, CalcFunction calc)
{
    m_extras.append({name, FieldKind::Calculated, {}, nullptr, std::move(calc)});
}

// ---- Opening and fetching -------------------------------------------------------------

void TDataSet::Open()
{
    // Open on an active set does nothing; Reopen is the way to run the select again.
    if (IsActive())
        return;
    if (!m_transaction)
        throw DataSetError(QStringLiteral("Няма транзакция за набора от данни."));
    m_effectiveSelect = ApplyFilterClause(joinLines(m_selectSQL), m_filter);
    auto cursor = std::make_unique<db::Query>(*m_transaction);
    cursor->prepare(m_effectiveSelect);
    const QVariantMap params = selectParams();
    // Each parameter of the select is looked up upper-cased in the merged map, so a missing name
    // binds an invalid QVariant.
    for (const QString& name : cursor->paramNames())
        cursor->setParam(name, params.value(upper(name)));
    cursor->execute();

    QVector<Field> fields;
    for (int i = 0; i < cursor->columnCount(); ++i) {
        Field f;
        f.name = cursor->columnName(i);
        f.type = cursor->columnType(i);
        fields.append(f);
    }
    // Field indexes below this count hold stored values; the extras come after it and keep nothing
    // in a row.
    const int dataFieldCount = static_cast<int>(fields.size());
    const auto dataIndex = [&](const QString& name) {
        for (int i = 0; i < dataFieldCount; ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // A lookup whose key field is not among the data fields throws here, before aboutToReset, so
    // the set stays as it was.
    for (const Extra& e : m_extras) {
        Field f;
        f.name = e.name;
        f.kind = e.kind;
        f.type = QMetaType(QMetaType::QString);
        f.keyFieldName = e.keyField;
        f.keyField = dataIndex(e.keyField);
        f.lookup = e.lookup;
        f.calc = e.calc;
        if (e.kind == FieldKind::Lookup && f.keyField < 0)
            throw DataSetError(QStringLiteral("Няма поле ") + e.keyField);
        fields.append(f);
    }
    emit aboutToReset();
    m_fields = std::move(fields);
    m_dataFieldCount = dataFieldCount;
    m_rows.clear();
    m_cursor = std::move(cursor);
    m_sortOrder.clear();
    m_state = TDataSetState::Browse;
    m_current = -1;
    // Reading the first block inside the reset keeps the model's view simple.
    while (static_cast<int>(m_rows.size()) < FetchBlock && m_cursor && m_cursor->isOpen()
           && m_cursor->next()) {
        Row r;
        r.values.reserve(m_dataFieldCount);
        for (int i = 0; i < m_dataFieldCount; ++i)
            r.values.append(m_cursor->value(i));
        r.old = r.values;
        m_rows.push_back(std::move(r));
    }
    // A first block shorter than FetchBlock means the cursor is exhausted; a block of exactly
    // FetchBlock keeps the cursor open, and the next FetchMore finds no rows and closes it.
    if (static_cast<int>(m_rows.size()) < FetchBlock)
        closeCursor();
    m_current = m_rows.empty() ? -1 : 0;
    emit resetDone();
    emit stateChanged(m_state);
    emit currentRowChanged(m_current);
}

void TDataSet::Close()
{
    if (!IsActive())
        return;
    emit aboutToReset();
    closeCursor();
    m_rows.clear();
    m_fields.clear();
    m_dataFieldCount = 0;
    m_current = -1;
    m_state = TDataSetState::Inactive;
    m_sortOrder.clear();
    emit resetDone();
    emit stateChanged(m_state);
}

void TDataSet::closeCursor()
{
    m_cursor.reset();
}

// The current row is found again by the value of the generator field, but only among the rows the
// reopen fetched; without a generator field, or when the key is not there, the first row stays
// current.
void TDataSet::Reopen()
{
    QVariant key;
    const int keyField = FieldIndex(m_generatorField.isEmpty() ? QString() : m_generatorField);
    if (IsActive() && m_current >= 0 && keyField >= 0)
        key = m_rows[m_current].values[keyField];
    Close();
    Open();
    if (!isNull(key) && keyField >= 0) {
        for (int i = 0; i < RecordCount(); ++i)
            if (m_rows[i].values[keyField] == key) {
                SetCurrentRow(i);
                break;
            }
    }
}

bool TDataSet::CanFetchMore() const
{
    return m_cursor && m_cursor->isOpen();
}

// Rows are gathered into a local block before any signal, so the model sees one insert range: with
// 30 rows left and count 100, rows first..first+29 arrive and the cursor is closed.
int TDataSet::FetchMore(int count)
{
    if (!CanFetchMore())
        return 0;
    std::vector<Row> block;
    while (static_cast<int>(block.size()) < count && m_cursor->next()) {
        Row r;
        r.values.reserve(m_dataFieldCount);
        for (int i = 0; i < m_dataFieldCount; ++i)
            r.values.append(m_cursor->value(i));
        r.old = r.values;
        block.push_back(std::move(r));
    }
    if (static_cast<int>(block.size()) < count)
        closeCursor();
    if (block.empty())
        return 0;
    const int first = RecordCount();
    const int n = static_cast<int>(block.size());
    emit rowsAboutToBeInserted(first, first + n - 1);
    for (Row& r : block)
        m_rows.push_back(std::move(r));
    emit rowsInsertedDone();
    // Rows arriving in an empty set make the first of them current.
    if (m_current < 0) {
        m_current = 0;
        emit currentRowChanged(m_current);
    }
    return n;
}

void TDataSet::FetchAll()
{
    // Loops until a call returns no rows, which happens once the cursor is closed.
    while (FetchMore(4096) > 0) {
    }
}

// ---- Fields -------------------------------------------------------------------------

QString TDataSet::FieldName(int field) const
{
    // QVector::value gives a default-constructed Field for an index out of range, so these getters
    // do not throw.
    return m_fields.value(field).name;
}

int TDataSet::FieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TDataSet::FieldKind TDataSet::FieldKindOf(int field) const
{
    return m_fields.value(field).kind;
}

QMetaType TDataSet::FieldType(int field) const
{
    return m_fields.value(field).type;
}

// Required is kept by name, but checkRequired tests data fields only.
bool TDataSet::FieldRequired(int field) const
{
    return field >= 0 && field < m_fields.size() && m_required.contains(upper(m_fields[field].name));
}

// An index out of range counts as read-only; calculated fields always do, and lookup fields only
// when listed.
bool TDataSet::FieldReadOnly(int field) const
{
    if (field < 0 || field >= m_fields.size())
        return true;
    return m_fields[field].kind == FieldKind::Calculated
        || m_readOnly.contains(upper(m_fields[field].name));
}

QString TDataSet::FieldLabel(int field) const
{
    const QString name = FieldName(field);
    // Without a label the field name is shown.
    return m_labels.value(upper(name), name);
}

TLookupList* TDataSet::FieldLookup(int field) const
{
    return m_fields.value(field).lookup;
}

QString TDataSet::FieldKeyField(int field) const
{
    return m_fields.value(field).keyFieldName;
}

// ---- Rows ----------------------------------------------------------------------------

void TDataSet::requireActive() const
{
    if (!IsActive())
        throw DataSetError(QStringLiteral("Наборът от данни не е отворен."));
}

// Moves out of range or onto the current row are ignored. Post runs before the move and may throw,
// leaving the current row unchanged.
void TDataSet::SetCurrentRow(int row)
{
    requireActive();
    if (row < 0 || row >= RecordCount() || row == m_current)
        return;
    Post();
    // A detail's pending edit belongs to the master's current row.
    for (const QPointer<TDataSet>& d : m_details)
        if (d)
            d->Post();
    m_current = row;
    emit currentRowChanged(m_current);
}

void TDataSet::First()
{
    SetCurrentRow(0);
}

void TDataSet::Prior()
{
    SetCurrentRow(m_current - 1);
}

// At the last loaded row more rows are fetched first, so Next crosses block boundaries; at the
// true end SetCurrentRow ignores the move.
void TDataSet::Next()
{
    if (m_current >= RecordCount() - 1)
        FetchMore();
    SetCurrentRow(m_current + 1);
}

void TDataSet::Last()
{
    FetchAll();
    SetCurrentRow(RecordCount() - 1);
}

QVariant TDataSet::Value(int row, int field) const
{
    if (row < 0 || row >= RecordCount() || field < 0 || field >= m_fields.size())
        return {};
    const Field& f = m_fields[field];
    switch (f.kind) {
    case FieldKind::Data:
        return m_rows[row].values[field];
    case FieldKind::Lookup:
        // A lookup shows the text its list gives for the stored key-field value of that row.
        return f.lookup ? QVariant(f.lookup->TextOf(m_rows[row].values[f.keyField])) : QVariant();
    case FieldKind::Calculated:
        return f.calc ? f.calc(*this, row) : QVariant();
    }
    return {};
}

QVariant TDataSet::Value(const QString& field) const
{
    return Value(m_current, FieldIndex(field));
}

QVariant TDataSet::OldValue(const QString& field) const
{
    const int i = FieldIndex(field);
    // Only data fields of the current row have an old value; it is reset when rows are fetched and
    // after each Post.
    if (m_current < 0 || i < 0 || i >= m_dataFieldCount)
        return {};
    return m_rows[m_current].old[i];
}

// Only strings are converted; other values pass through unchanged, and blank text becomes NULL.
// For a Double field "1,5" becomes 1.5, and text that will not parse throws with the field's
// label.
QVariant TDataSet::convertForField(int field, const QVariant& value) const
{
    if (isNull(value))
        return {};
    const QMetaType type = m_fields[field].type;
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    if (text.trimmed().isEmpty())
        return {};
    const auto bad = [&] {
        return DataSetError(QStringLiteral("Невалидна стойност за ") + FieldLabel(field)
                            + QStringLiteral(": ") + text);
    };
    bool ok = true;
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::Short: {
        const int v = text.trimmed().toInt(&ok);
        if (!ok)
            throw bad();
        return v;
    }
    case QMetaType::LongLong: {
        const qlonglong v = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw bad();
        return v;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        QString t = text.trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        const double v = t.toDouble(&ok);
        if (!ok)
            throw bad();
        return v;
    }
    case QMetaType::QDate: {
        // The formats are tried in this order and the first valid date wins.
        for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
            const QDate d = QDate::fromString(text.trimmed(), QString::fromLatin1(format));
            if (d.isValid())
                return d;
        }
        throw bad();
    }
    default:
        return text;
    }
}

void TDataSet::SetValue(int field, const QVariant& value)
{
    requireActive();
    if (m_current < 0)
        throw DataSetError(QStringLiteral("Няма текущ запис."));
    if (field < 0 || field >= m_fields.size())
        throw DataSetError(QStringLiteral("Няма такова поле."));
    const Field& f = m_fields[field];
    if (f.kind == FieldKind::Calculated)
        throw DataSetError(QStringLiteral("Полето ") + f.name + QStringLiteral(" не може да се променя."));
    // A lookup field is set through its key: the text is looked up in the list and the key field
    // is set by recursion, and empty text clears the key.
    if (f.kind == FieldKind::Lookup) {
        QVariant key;
        const QString text = value.toString();
        if (!text.isEmpty() && f.lookup) {
            key = f.lookup->KeyOf(text);
            if (!key.isValid())
                throw DataSetError(QStringLiteral("Невалидна стойност за ") + FieldLabel(field)
                                   + QStringLiteral(": ") + text);
        }
        SetValue(f.keyField, key);
        return;
    }
    // Converting before Edit means a bad value throws without the set entering edit state.
    const QVariant converted = convertForField(field, value);
    if (!IsEditing())
        Edit();
    m_rows[m_current].values[field] = converted;
    emit rowChanged(m_current);
}

void TDataSet::SetValue(const QString& field, const QVariant& value)
{
    const int i = FieldIndex(field);
    if (i < 0)
        throw DataSetError(QStringLiteral("Няма поле ") + field);
    SetValue(i, value);
}

// ---- Editing ---------------------------------------------------------------------------

void TDataSet::setState(TDataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

// The new row goes at the current position, or at 0 when the set is empty; Append fetches every
// row first so the new row lands at the true end.
void TDataSet::Insert()
{
    requireActive();
    Post();
    startInsert(m_current < 0 ? 0 : m_current);
}

void TDataSet::Append()
{
    requireActive();
    Post();
    FetchAll();
    startInsert(RecordCount());
}

void TDataSet::startInsert(int position)
{
    if (!CanInsert())
        throw DataSetError(QStringLiteral("Наборът от данни е само за четене."));
    Row r;
    r.values.resize(m_dataFieldCount);
    // The key is drawn before anything else, so the new row is addressable
    // (and its details can refer to it) before it is posted.
    const int keyField = m_generatorField.isEmpty() ? -1 : FieldIndex(m_generatorField);
    // Only a generator field among the data fields gets a drawn value.
    if (keyField >= 0 && keyField < m_dataFieldCount)
        r.values[keyField] = nextGeneratorValue();
    // Parameters named after fields of this set fill them in a new row: a
    // detail row belongs to its master's current row.
    const QVariantMap params = selectParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const int i = FieldIndex(it.key());
        if (i >= 0 && i < m_dataFieldCount && i != keyField && !isNull(it.value()))
            r.values[i] = it.value();
    }
    emit rowsAboutToBeInserted(position, position);
    m_rows.insert(m_rows.begin() + position, std::move(r));
    emit rowsInsertedDone();
    m_current = position;
    m_state = TDataSetState::Insert;
    emit currentRowChanged(m_current);
    emit stateChanged(m_state);
    // The hook runs once the state is Insert, so its SetValue calls do not start an edit.
    if (OnNewRecord) {
        OnNewRecord(*this);
        emit rowChanged(m_current);
    }
}

void TDataSet::Edit()
{
    requireActive();
    if (IsEditing())
        return;
    if (m_current < 0)
        throw DataSetError(QStringLiteral("Няма текущ запис."));
    if (!CanModify())
        throw DataSetError(QStringLiteral("Наборът от данни е само за четене."));
    // The whole row is copied, so Cancel can restore both the values and the old copy.
    m_editBackup = m_rows[m_current];
    setState(TDataSetState::Edit);
}

void TDataSet::checkRequired() const
{
    const Row& row = m_rows[m_current];
    for (int i = 0; i < m_dataFieldCount; ++i) {
        if (!FieldRequired(i))
            continue;
        const QVariant& v = row.values[i];
        // NULL or empty text fails; text made of spaces passes.
        if (isNull(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            throw DataSetError(QStringLiteral("Полето \"") + FieldLabel(i)
                               + QStringLiteral("\" трябва да има стойност."));
    }
}

// Steps run in order: required fields, BeforePost (which can abort by throwing), the statement,
// the refresh, then old is set to values. An edit that changed nothing skips the statement but
// still refreshes.
void TDataSet::Post()
{
    if (!IsEditing())
        return;
    checkRequired();
    if (BeforePost)
        BeforePost(*this);
    Row& row = m_rows[m_current];
    if (m_state == TDataSetState::Insert) {
        runStatement(m_insertSQL, row);
    } else if (row.values != row.old) {
        runStatement(m_modifySQL, row);
    }
    // Reading the row back after the write picks up values set on the server.
    refreshRow(row);
    row.old = row.values;
    setState(TDataSetState::Browse);
    emit rowChanged(m_current);
}

// Cancelling an insert removes the unposted row; the current row keeps its index when it can. An
// appended row at index 4 of 5 is erased, and min(4, 3) makes row 3 current.
void TDataSet::Cancel()
{
    if (m_state == TDataSetState::Insert) {
        const int row = m_current;
        // Browsing before the row goes: a view that moves its current row
        // while the row is removed must not post the row being cancelled.
        m_state = TDataSetState::Browse;
        emit rowAboutToBeRemoved(row);
        m_rows.erase(m_rows.begin() + row);
        emit rowRemovedDone();
        m_current = std::min(row, RecordCount() - 1);
        emit stateChanged(m_state);
        emit currentRowChanged(m_current);
    } else if (m_state == TDataSetState::Edit) {
        m_rows[m_current] = m_editBackup;
        setState(TDataSetState::Browse);
        emit rowChanged(m_current);
    }
}

void TDataSet::Delete()
{
    requireActive();
    if (m_state == TDataSetState::Insert) {
        Cancel();
        return;
    }
    // A pending edit is cancelled first, so the delete statement binds the stored values rather
    // than edited ones.
    Cancel();
    if (m_current < 0)
        return;
    if (!CanDelete())
        throw DataSetError(QStringLiteral("Наборът от данни е само за четене."));
    // BeforeDelete can abort the delete by throwing before any statement runs.
    if (BeforeDelete)
        BeforeDelete(*this);
    runStatement(m_deleteSQL, m_rows[m_current]);
    const int row = m_current;
    emit rowAboutToBeRemoved(row);
    m_rows.erase(m_rows.begin() + row);
    emit rowRemovedDone();
    m_current = std::min(row, RecordCount() - 1);
    emit currentRowChanged(m_current);
}

// Sorting needs every row, so all are fetched first. An index vector is sorted, and the rows are
// then moved once into their new order.
void TDataSet::Sort(const QVector<QPair<int, Qt::SortOrder>>& order)
{
    requireActive();
    Post();
    FetchAll();
    emit aboutToReset();
    const Row* currentRow = m_current >= 0 ? &m_rows[m_current] : nullptr;
    std::vector<int> index(m_rows.size());
    std::iota(index.begin(), index.end(), 0);
    // The first key giving a difference decides; rows equal on every key keep their earlier order
    // because the sort is stable.
    std::stable_sort(index.begin(), index.end(), [&](int a, int b) {
        for (const auto& [field, direction] : order) {
            const int c = compareValues(Value(a, field), Value(b, field));
            if (c != 0)
                return direction == Qt::AscendingOrder ? c < 0 : c > 0;
        }
        return false;
    });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    int newCurrent = -1;
    for (int i : index) {
        // The address test happens before the row is moved out, so it still compares against the
        // original rows.
        if (currentRow == &m_rows[i])
            newCurrent = static_cast<int>(sorted.size());
        sorted.push_back(std::move(m_rows[i]));
    }
    m_rows = std::move(sorted);
    m_current = newCurrent;
    m_sortOrder = order;
    emit resetDone();
    emit currentRowChanged(m_current);
}

// ---- Statements ----------------------------------------------------------------------

QVariantMap TDataSet::selectParams() const
{
    // Later sources override earlier ones: explicit parameters, then filter parameters, then every
    // field of the master's current row, extras included; all keys are upper-cased.
    QVariantMap params = m_params;
    for (auto it = m_filter.params.cbegin(); it != m_filter.params.cend(); ++it)
        params.insert(upper(it.key()), it.value());
    if (m_master && m_master->IsActive()) {
        for (int i = 0; i < m_master->FieldCount(); ++i)
            params.insert(upper(m_master->FieldName(i)), m_master->Value(m_master->CurrentRow(), i));
    }
    return params;
}

// With a row, OLD_NAME binds the old value of data field NAME and NAME binds its current value;
// any other name falls back to the select parameters. A modify statement can therefore use OLD_ID
// in its where clause and NAME in its set clause.
QVariant TDataSet::paramValue(const QString& name, const Row* row) const
{
    const QString n = upper(name);
    if (row) {
        if (n.startsWith(QLatin1String("OLD_"))) {
            const int i = FieldIndex(n.mid(4));
            if (i >= 0 && i < m_dataFieldCount)
                return row->old[i];
        }
        const int i = FieldIndex(n);
        if (i >= 0 && i < m_dataFieldCount)
            return row->values[i];
    }
    return selectParams().value(n);
}

void TDataSet::bindParams(db::Query& query, const Row* row) const
{
    for (const QString& name : query.paramNames())
        query.setParam(name, paramValue(name, row));
}

void TDataSet::runStatement(const QStringList& lines, const Row& row)
{
    // A statement with no lines means that operation is not configured, and it is reported as a
    // read-only set.
    if (lines.isEmpty())
        throw DataSetError(QStringLiteral("Наборът от данни е само за четене."));
    db::Query q(*m_transaction);
    q.prepare(joinLines(lines));
    bindParams(q, &row);
    q.execute();
}

void TDataSet::refreshRow(Row& row)
{
    if (m_refreshSQL.isEmpty())
        return;
    db::Query q(*m_transaction);
    q.prepare(joinLines(m_refreshSQL));
    bindParams(q, &row);
    q.execute();
    // No row read back leaves the row as posted; only columns named like data fields are copied
    // into it.
    if (!q.next())
        return;
    for (int c = 0; c < q.columnCount(); ++c) {
        const int i = FieldIndex(q.columnName(c));
        if (i >= 0 && i < m_dataFieldCount)
            row.values[i] = q.value(c);
    }
}

qint64 TDataSet::nextGeneratorValue()
{
    // The key comes from the named generator, drawn inside this set's transaction with the
    // configured increment.
    return db::Generator::next(*m_transaction, m_generatorName, m_generatorIncrement);
}

} // namespace nolt
