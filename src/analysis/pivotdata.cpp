/*
 * Builds the column-wise row store that the pivot engine groups and aggregates. Each field gets a
 * Column holding one code per row, a dictionary from code to value and label, and hashes from text
 * or numeric key back to code. Clear seeds every dictionary with the empty value at code 0, so
 * Encode hands out codes from 1 in order of first appearance. FromQuery derives each field's kind
 * from its result column type, then passes every row through AppendRow, which encodes each field
 * and also keeps the raw double for number fields. LabelRanks and PivotValueLabel supply the order
 * and the text that layouts are matched against.
 */
#include "analysis/pivotdata.h"

#include "db/query.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nolt {

namespace {

// An empty number is stored as NaN so that the accumulators can tell it apart from a real zero.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsEmpty(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

// Integer and floating types become Number, date and date-time become Date, and every other type
// falls to Text, which is then grouped by its string form.
TPivotFieldKind KindOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return TPivotFieldKind::Number;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return TPivotFieldKind::Date;
    default:
        return TPivotFieldKind::Text;
    }
}

// The key a date or moment is found by in the number dictionary.
double DateKey(const QVariant& value)
{
    // Date-times are keyed by milliseconds since the epoch and plain dates by Julian day, so 1 Jan
    // 2000 as a date keys as 2451545.
    if (value.metaType().id() == QMetaType::QDateTime)
        return double(value.toDateTime().toMSecsSinceEpoch());
    return double(value.toDate().toJulianDay());
}

// Compares two labels, reading runs of digits as numbers: "2" < "10".
int NaturalCompare(const QString& a, const QString& b)
{
    int i = 0;
    int j = 0;
    while (i < a.size() && j < b.size()) {
        // When both sides stand at a digit, leading zeros are skipped and the significant runs are
        // compared first by length, then digit by digit; "a9" against "a10" compares runs of
        // length 1 and 2, so "a9" comes first.
        if (a[i].isDigit() && b[j].isDigit()) {
            int si = i;
            int sj = j;
            while (si < a.size() && a[si] == QLatin1Char('0'))
                ++si;
            while (sj < b.size() && b[sj] == QLatin1Char('0'))
                ++sj;
            int ei = si;
            int ej = sj;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // A longer significant run is the larger number; the digits are never converted, so
            // long runs cannot overflow.
            if (ei - si != ej - sj)
                return (ei - si) < (ej - sj) ? -1 : 1;
            for (int k = 0; k < ei - si; ++k) {
                if (a[si + k] != b[sj + k])
                    return a[si + k] < b[sj + k] ? -1 : 1;
            }
            // Runs of equal value, such as "007" and "7", tie here and the scan resumes after each
            // run.
            i = ei;
            j = ej;
            continue;
        }
        // Other characters compare case-folded, so "abc" and "ABC" tie in this loop.
        const QChar ca = a[i].toCaseFolded();
        const QChar cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // When one side runs out first, the shorter side sorts first.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    // Reached only on a full tie; the plain comparison still orders "b" against "B" or "07"
    // against "7". Callers only test the sign.
    return QString::compare(a, b); // case decides last
}

} // namespace

QString PivotValueLabel(const QVariant& value)
{
    // Gives the same empty label that Clear stores at code 0.
    if (IsEmpty(value))
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits in 'g' form: 2.5 gives "2.5" and 1e20 gives "1e+20". Integer
        // types fall to toString, so 42 gives "42".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("hh:mm dd.MM.yyyy"));
    default:
        return value.toString();
    }
}

TPivotData::TPivotData(QVector<TPivotField> fields)
    : m_fields(std::move(fields))
{
    // One column per field; Clear then seeds each dictionary.
    m_columns.resize(m_fields.size());
    Clear();
}

int TPivotData::FieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TPivotData::Reserve(int rows)
{
    // Only number fields reserve the numbers vector, matching AppendRow, which fills it only for
    // them.
    for (int i = 0; i < m_fields.size(); ++i) {
        m_columns[i].codes.reserve(rows);
        if (m_fields[i].kind == TPivotFieldKind::Number)
            m_columns[i].numbers.reserve(rows);
    }
}

void TPivotData::Clear()
{
    for (Column& column : m_columns) {
        // Replacing the whole Column also drops the hashes and the last-text cache, so no code
        // from before the clear can be returned.
        column = Column();
        column.values.append(QVariant());
        column.labels.append(QString());
    }
    m_rowCount = 0;
}

int TPivotData::Encode(Column& column, TPivotFieldKind kind, const QVariant& value)
{
    // Empty values take code 0 and leave the dictionary and the cache untouched.
    if (IsEmpty(value))
        return 0;
    int code = -1;
    if (kind == TPivotFieldKind::Text) {
        // Text columns come as QString variants: read them in place.
        const QString converted = value.typeId() == QMetaType::QString ? QString() : value.toString();
        const QString& text = value.typeId() == QMetaType::QString
            ? *static_cast<const QString*>(value.constData())
            : converted;
        // lastCode 0 means nothing is cached yet; a run of equal texts returns the previous code
        // without a hash look-up.
        if (column.lastCode != 0 && column.lastText == text)
            return column.lastCode;
        auto it = column.textCodes.constFind(text);
        if (it != column.textCodes.constEnd()) {
            code = it.value();
        } else {
            // A new code is the dictionary's current size: after Clear the first text gets 1, the
            // next new one 2.
            code = column.values.size();
            column.textCodes.insert(text, code);
            column.values.append(text);
            column.labels.append(text);
        }
        column.lastText = text;
        column.lastCode = code;
        return code;
    } else {
        // Numbers and dates are found by a double key, so an int 5 and a double 5.0 in one column
        // share a code; the first variant seen keeps the dictionary value and label.
        const double key = kind == TPivotFieldKind::Date ? DateKey(value) : value.toDouble();
        auto it = column.numberCodes.constFind(key);
        if (it != column.numberCodes.constEnd()) {
            code = it.value();
        } else {
            code = column.values.size();
            column.numberCodes.insert(key, code);
            column.values.append(value);
            column.labels.append(PivotValueLabel(value));
        }
    }
    return code;
}

void TPivotData::AppendRow(const QVariantList& values)
{
    for (int i = 0; i < m_fields.size(); ++i) {
        Column& column = m_columns[i];
        // A list shorter than the field count leaves the remaining fields empty.
        const QVariant& value = i < values.size() ? values[i] : QVariant();
        const TPivotFieldKind kind = m_fields[i].kind;
        column.codes.push_back(Encode(column, kind, value));
        if (kind == TPivotFieldKind::Number)
            column.numbers.push_back(IsEmpty(value) ? kNaN : value.toDouble());
    }
    ++m_rowCount;
}

double TPivotData::Number(int field, int row) const
{
    const Column& column = m_columns[field];
    // Fields that are not numbers have an empty numbers vector, so they give NaN.
    return column.numbers.empty() ? kNaN : column.numbers[row];
}

int TPivotData::CodeOfLabel(int field, const QString& label) const
{
    // Returns the first code with that label, or -1 from indexOf when none has it.
    const int code = m_columns[field].labels.indexOf(label);
    return code;
}

std::vector<int> TPivotData::LabelRanks(int field) const
{
    const Column& column = m_columns[field];
    const int count = column.values.size();
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    const TPivotFieldKind kind = m_fields[field].kind;
    // Sorting from the second entry keeps code 0, the empty value, at rank 0; the stable sort
    // keeps first-seen order among equal values.
    std::stable_sort(order.begin() + 1, order.end(), [&](int a, int b) {
        if (kind == TPivotFieldKind::Number)
            return column.values[a].toDouble() < column.values[b].toDouble();
        if (kind == TPivotFieldKind::Date)
            return DateKey(column.values[a]) < DateKey(column.values[b]);
        return NaturalCompare(column.labels[a], column.labels[b]) < 0;
    });
    // Inverts the order into ranks: text codes 1 = "b10" and 2 = "b9" give order [0, 2, 1] and
    // ranks [0, 2, 1].
    std::vector<int> rank(count);
    for (int i = 0; i < count; ++i)
        rank[order[i]] = i;
    return rank;
}

TPivotData TPivotData::FromQuery(db::Query& query, const QHash<QString, QString>& captions)
{
    QVector<TPivotField> fields;
    for (int i = 0; i < query.columnCount(); ++i) {
        TPivotField field;
        field.name = query.columnName(i);
        // Captions are looked up by the upper-cased column name; a missing entry falls back to the
        // name as it stands.
        field.caption = captions.value(field.name.toUpper(), field.name);
        field.kind = KindOf(query.columnType(i));
        fields.append(field);
    }
    TPivotData data(fields);
    QVariantList row;
    // One list is reused for every row; each slot is overwritten before AppendRow reads it.
    row.resize(fields.size());
    while (query.next()) {
        for (int i = 0; i < fields.size(); ++i)
            row[i] = query.value(i);
        data.AppendRow(row);
    }
    return data;
}

} // namespace nolt
