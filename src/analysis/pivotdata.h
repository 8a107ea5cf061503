// TPivotData: the rows a pivot is built from, held column by column. Every
// field's values are encoded as codes into a dictionary of its distinct
// values (code 0 is the empty value), so any field can group rows; number
// fields also keep their values for the measures.
#pragma once

#include "analysis/pivotfield.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

namespace nolt {

namespace db { class Query; }

class TPivotData {
public:
    TPivotData() = default;
    explicit TPivotData(QVector<TPivotField> fields);

    const QVector<TPivotField>& Fields() const { return m_fields; }
    int FieldCount() const { return m_fields.size(); }
    // The field's index, or -1 when there is no such field.
    int FieldIndex(const QString& name) const;
    int RowCount() const { return m_rowCount; }

    void Reserve(int rows);
    // Appends one row: one value per field, in field order; an invalid or
    // null variant is the empty value.
    void AppendRow(const QVariantList& values);
    // Drops every row; fields stay.
    void Clear();

    // The row's code in the field's dictionary (0 = empty value).
    int Code(int field, int row) const { return m_columns[field].codes[row]; }
    // The field's value as a number (NaN when empty or not a number field).
    double Number(int field, int row) const;
    // Distinct values of the field, the empty value (code 0) included.
    int DistinctCount(int field) const { return m_columns[field].values.size(); }
    const QVariant& Value(int field, int code) const { return m_columns[field].values[code]; }
    // The text a value is shown with and matched by in layouts: text as it
    // stands, numbers with "." and no grouping, dates as dd.MM.yyyy; "" for
    // the empty value.
    const QString& Label(int field, int code) const { return m_columns[field].labels[code]; }
    // The code whose label is `label`, or -1.
    int CodeOfLabel(int field, const QString& label) const;
    // Position of every code of the field in the natural order of its
    // values (empty first, numbers and dates by value, text alphabetically
    // with numbers inside text compared as numbers).
    std::vector<int> LabelRanks(int field) const;

    // Reads every row of an executed select. Field names are the result's
    // column names; captions come from `captions` (by name), else the name.
    static TPivotData FromQuery(db::Query& query, const QHash<QString, QString>& captions = {});

private:
    struct Column {
        std::vector<int> codes;
        std::vector<double> numbers;   // number fields only
        QVector<QVariant> values;      // dictionary: code -> value
        QStringList labels;            // code -> label
        QHash<QString, int> textCodes;
        QHash<double, int> numberCodes; // numbers, and dates by day or moment
        // The last text appended, so runs of equal texts skip the look-up.
        QString lastText;
        int lastCode = 0;
    };

    int Encode(Column& column, TPivotFieldKind kind, const QVariant& value);

    QVector<TPivotField> m_fields;
    std::vector<Column> m_columns;
    int m_rowCount = 0;
};

// The label of one value, as TPivotData::Label gives it.
QString PivotValueLabel(const QVariant& value);

} // namespace nolt
