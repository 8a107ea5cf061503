/*
 * Maps aggregates to their JSON keys and captions, edits the axes and collapsed paths of a
 * TPivotLayout, and converts a layout to and from its JSON document. ToBytes writes every member
 * under a fixed key beside the format tag and version. FromBytes checks tag and version and throws
 * on a bad measure; otherwise it fills missing parts with empty lists, default sorts and totals
 * shown. RestrictedTo trims a layout to the fields a TPivotData knows, so a layout read back can
 * be applied to rows of another shape.
 */
#include "analysis/pivotlayout.h"

#include "analysis/pivotdata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace nolt {

namespace {

const QString kFormat = QStringLiteral("nolt-pivot");
// FromBytes refuses documents whose version is above this or below 1.
constexpr int kVersion = 1;

struct AggregateName {
    TPivotAggregate aggregate;
    const char* key;
    const char* caption;
};

// One table serves the key lookup in both directions and the captions, so a new aggregate needs
// one row here.
const AggregateName kAggregates[] = {
    {TPivotAggregate::Sum, "sum", "Сума"},
    {TPivotAggregate::Count, "count", "Брой"},
    {TPivotAggregate::Min, "min", "Минимум"},
    {TPivotAggregate::Max, "max", "Максимум"},
    {TPivotAggregate::Average, "avg", "Средно"},
};

QJsonArray ToArray(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

// A value that is not an array gives an empty list, and items that are not strings become empty
// strings.
QStringList ToList(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list.append(item.toString());
    return list;
}

QJsonArray PathsToArray(const QList<QStringList>& paths)
{
    QJsonArray array;
    for (const QStringList& path : paths)
        array.append(ToArray(path));
    return array;
}

QList<QStringList> PathsFromArray(const QJsonValue& value)
{
    QList<QStringList> paths;
    for (const QJsonValue& item : value.toArray())
        paths.append(ToList(item));
    return paths;
}

QJsonObject SortToObject(const TPivotAxisSort& sort)
{
    return QJsonObject{
        {QStringLiteral("by"), sort.by == TPivotAxisSort::By::Value ? QStringLiteral("value") : QStringLiteral("label")},
        {QStringLiteral("descending"), sort.descending},
        {QStringLiteral("measure"), sort.measure},
    };
}

// Missing keys give the defaults: by label, ascending, measure 0; any "by" other than "value"
// means label, and a negative measure is raised to 0.
TPivotAxisSort SortFromObject(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    TPivotAxisSort sort;
    sort.by = object.value(QStringLiteral("by")).toString() == QLatin1String("value") ? TPivotAxisSort::By::Value
                                                                                        : TPivotAxisSort::By::Label;
    sort.descending = object.value(QStringLiteral("descending")).toBool();
    sort.measure = qMax(0, object.value(QStringLiteral("measure")).toInt());
    return sort;
}

// Keeps the first occurrence of each field the data knows, in the given order; [a, x, a, b] with x
// unknown gives [a, b].
QStringList Known(const QStringList& fields, const TPivotData& data)
{
    QStringList kept;
    for (const QString& field : fields) {
        if (data.FieldIndex(field) >= 0 && !kept.contains(field))
            kept.append(field);
    }
    return kept;
}

} // namespace

QString PivotAggregateKey(TPivotAggregate aggregate)
{
    for (const AggregateName& name : kAggregates) {
        if (name.aggregate == aggregate)
            return QString::fromLatin1(name.key);
    }
    // Reached only for a value that has no row in kAggregates.
    return QStringLiteral("sum");
}

bool PivotAggregateFromKey(const QString& key, TPivotAggregate* aggregate)
{
    for (const AggregateName& name : kAggregates) {
        // Matching ignores case, so "AVG" reads as Average; on no match *aggregate is left
        // untouched.
        if (key.compare(QLatin1String(name.key), Qt::CaseInsensitive) == 0) {
            *aggregate = name.aggregate;
            return true;
        }
    }
    return false;
}

QString PivotAggregateCaption(TPivotAggregate aggregate)
{
    for (const AggregateName& name : kAggregates) {
        if (name.aggregate == aggregate)
            return QString::fromUtf8(name.caption);
    }
    return QString();
}

TPivotLayout::Axis TPivotLayout::AxisOf(const QString& field) const
{
    // Checks rows, then columns, then filters, so a field listed on several axes reports the first
    // of these.
    if (rows.contains(field))
        return Axis::Rows;
    if (columns.contains(field))
        return Axis::Columns;
    if (filters.contains(field))
        return Axis::Filters;
    return Axis::None;
}

void TPivotLayout::MoveField(const QString& field, Axis axis, int position)
{
    // An axis's collapsed paths are dropped when the field leaves it or is put on it, because
    // those paths are labels ordered by that axis's fields.
    if (rows.removeAll(field) > 0 || axis == Axis::Rows)
        collapsedRows.clear();
    if (columns.removeAll(field) > 0 || axis == Axis::Columns)
        collapsedColumns.clear();
    filters.removeAll(field);
    QStringList* target = axis == Axis::Rows ? &rows
                        : axis == Axis::Columns ? &columns
                        : axis == Axis::Filters ? &filters
                                                : nullptr;
    if (!target)
        return;
    // The position counts in the list after removal: with rows [a, b], moving a to rows at 1 gives
    // [b, a]; -1 or any out-of-range position appends.
    if (position < 0 || position > target->size())
        position = target->size();
    target->insert(position, field);
}

bool TPivotLayout::IsCollapsed(Axis axis, const QStringList& path) const
{
    // Any axis other than Rows reads collapsedColumns.
    return (axis == Axis::Rows ? collapsedRows : collapsedColumns).contains(path);
}

void TPivotLayout::SetCollapsed(Axis axis, const QStringList& path, bool collapsed)
{
    QList<QStringList>& paths = axis == Axis::Rows ? collapsedRows : collapsedColumns;
    // Removing first keeps each path in the list at most once; collapsed = false only removes it.
    paths.removeAll(path);
    if (collapsed)
        paths.append(path);
}

QByteArray TPivotLayout::ToBytes() const
{
    QJsonArray measureArray;
    for (const TPivotMeasure& measure : measures) {
        measureArray.append(QJsonObject{{QStringLiteral("field"), measure.field},
                                        {QStringLiteral("aggregate"), PivotAggregateKey(measure.aggregate)}});
    }
    QJsonObject excludedObject;
    for (auto it = excluded.cbegin(); it != excluded.cend(); ++it) {
        // Fields whose excluded list is empty are not written.
        if (!it.value().isEmpty())
            excludedObject.insert(it.key(), ToArray(it.value()));
    }
    const QJsonObject root{
        {QStringLiteral("format"), kFormat},
        {QStringLiteral("version"), kVersion},
        {QStringLiteral("rows"), ToArray(rows)},
        {QStringLiteral("columns"), ToArray(columns)},
        {QStringLiteral("filters"), ToArray(filters)},
        {QStringLiteral("measures"), measureArray},
        {QStringLiteral("excluded"), excludedObject},
        {QStringLiteral("rowSort"), SortToObject(rowSort)},
        {QStringLiteral("columnSort"), SortToObject(columnSort)},
        {QStringLiteral("collapsedRows"), PathsToArray(collapsedRows)},
        {QStringLiteral("collapsedColumns"), PathsToArray(collapsedColumns)},
        {QStringLiteral("rowTotals"), rowTotals},
        {QStringLiteral("columnTotals"), columnTotals},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

TPivotLayout TPivotLayout::FromBytes(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject root = document.object();
    // A parse error, a top level that is not an object, and a missing or different format tag all
    // give the same error.
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || root.value(QStringLiteral("format")).toString() != kFormat)
        throw TPivotLayoutError("Схемата на справката не може да бъде прочетена.");
    // A missing or non-numeric version reads as 0 and is refused as unknown.
    const int version = root.value(QStringLiteral("version")).toInt();
    if (version < 1 || version > kVersion)
        throw TPivotLayoutError(QStringLiteral("Схемата на справката е от непозната версия %1.")
                                    .arg(version)
                                    .toStdString());

    TPivotLayout layout;
    layout.rows = ToList(root.value(QStringLiteral("rows")));
    layout.columns = ToList(root.value(QStringLiteral("columns")));
    layout.filters = ToList(root.value(QStringLiteral("filters")));
    for (const QJsonValue& item : root.value(QStringLiteral("measures")).toArray()) {
        const QJsonObject object = item.toObject();
        TPivotMeasure measure;
        measure.field = object.value(QStringLiteral("field")).toString();
        // Unlike the lists and sorts, one bad measure (empty field or unknown aggregate key) makes
        // the whole document unreadable.
        if (measure.field.isEmpty()
            || !PivotAggregateFromKey(object.value(QStringLiteral("aggregate")).toString(), &measure.aggregate))
            throw TPivotLayoutError("Схемата на справката съдържа непозната мярка.");
        layout.measures.append(measure);
    }
    const QJsonObject excludedObject = root.value(QStringLiteral("excluded")).toObject();
    for (auto it = excludedObject.begin(); it != excludedObject.end(); ++it)
        layout.excluded.insert(it.key(), ToList(it.value()));
    layout.rowSort = SortFromObject(root.value(QStringLiteral("rowSort")));
    layout.columnSort = SortFromObject(root.value(QStringLiteral("columnSort")));
    layout.collapsedRows = PathsFromArray(root.value(QStringLiteral("collapsedRows")));
    layout.collapsedColumns = PathsFromArray(root.value(QStringLiteral("collapsedColumns")));
    // Totals are shown when these keys are missing.
    layout.rowTotals = root.value(QStringLiteral("rowTotals")).toBool(true);
    layout.columnTotals = root.value(QStringLiteral("columnTotals")).toBool(true);
    return layout;
}

TPivotLayout TPivotLayout::RestrictedTo(const TPivotData& data) const
{
    // Starts from a full copy, so sorts and totals carry over unchanged.
    TPivotLayout layout = *this;
    layout.rows = Known(rows, data);
    layout.columns = Known(columns, data);
    layout.filters = Known(filters, data);
    // After this each field is on one axis at most, with rows winning over columns and both over
    // filters.
    for (const QString& field : layout.rows)
        layout.columns.removeAll(field);
    for (const QString& field : layout.rows + layout.columns)
        layout.filters.removeAll(field);
    layout.measures.clear();
    // Measures keep their order; only those whose named field the data lacks are left out.
    for (const TPivotMeasure& measure : measures) {
        // A measure without a field counts rows.
        if (measure.field.isEmpty() || data.FieldIndex(measure.field) >= 0)
            layout.measures.append(measure);
    }
    // Exclusions for fields the data lacks are dropped; labels of known fields are kept even if no
    // row holds them now.
    for (auto it = layout.excluded.begin(); it != layout.excluded.end();) {
        if (data.FieldIndex(it.key()) < 0)
            it = layout.excluded.erase(it);
        else
            ++it;
    }
    // Collapsed paths hold labels by field position, so they are forgotten when that axis's field
    // list changed.
    if (layout.rows != rows)
        layout.collapsedRows.clear();
    if (layout.columns != columns)
        layout.collapsedColumns.clear();
    return layout;
}

} // namespace nolt
