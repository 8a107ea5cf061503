// TPivotLayout: what a pivot shows — the fields on the row, column and
// filter axes, the measures, the values filtered out, the sort order, the
// collapsed items and whether totals show. It is saved as a small versioned
// JSON document (the bytes of a saved inquiry) and read back from one.
// Values are named by their labels, so a layout keeps its meaning when the
// rows are read again.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <stdexcept>

namespace nolt {

class TPivotData;

enum class TPivotAggregate { Sum, Count, Min, Max, Average };

// "sum", "count", "min", "max", "avg"; and back (nullopt-like: false when
// the text names none).
QString PivotAggregateKey(TPivotAggregate aggregate);
bool PivotAggregateFromKey(const QString& key, TPivotAggregate* aggregate);
// The caption users see: "Сума", "Брой", "Минимум", "Максимум", "Средно".
QString PivotAggregateCaption(TPivotAggregate aggregate);

struct TPivotMeasure {
    QString field;
    TPivotAggregate aggregate = TPivotAggregate::Sum;
    bool operator==(const TPivotMeasure&) const = default;
};

struct TPivotAxisSort {
    enum class By { Label, Value };
    By by = By::Label;
    bool descending = false;
    int measure = 0;  // which measure orders items when sorting by value
    bool operator==(const TPivotAxisSort&) const = default;
};

// A layout document that cannot be read.
class TPivotLayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TPivotLayout {
    QStringList rows;
    QStringList columns;
    QStringList filters;          // fields offered for filtering only
    QVector<TPivotMeasure> measures;
    // Field name -> labels of the values left out of the pivot.
    QMap<QString, QStringList> excluded;
    TPivotAxisSort rowSort;
    TPivotAxisSort columnSort;
    // Label paths (outer field first) of the collapsed items of each axis.
    QList<QStringList> collapsedRows;
    QList<QStringList> collapsedColumns;
    bool rowTotals = true;        // subtotals and the grand total row
    bool columnTotals = true;     // subtotals and the grand total column

    bool operator==(const TPivotLayout&) const = default;

    // The field's axis: rows, columns or filters; empty when none.
    enum class Axis { None, Rows, Columns, Filters };
    Axis AxisOf(const QString& field) const;
    // Takes the field off every axis and puts it on `axis` at `position`
    // (-1 = the end); Axis::None just takes it off. Collapsed paths of the
    // axes whose fields changed are forgotten.
    void MoveField(const QString& field, Axis axis, int position = -1);

    // Whether the item at `path` of the axis is collapsed, and switching it.
    bool IsCollapsed(Axis axis, const QStringList& path) const;
    void SetCollapsed(Axis axis, const QStringList& path, bool collapsed);

    // The JSON document: {"format":"nolt-pivot","version":1,...}.
    QByteArray ToBytes() const;
    // Reads a document written by ToBytes; throws TPivotLayoutError for
    // bytes that are no layout or a version this program does not know.
    static TPivotLayout FromBytes(const QByteArray& bytes);

    // The layout without the fields `data` lacks (a saved inquiry opened on
    // rows of another shape keeps what still applies).
    TPivotLayout RestrictedTo(const TPivotData& data) const;
};

} // namespace nolt
