// TPivotResult: a computed pivot — the visible items of the row and column
// axes in display order (items, subtotals, grand totals) and the value of
// every measure at every crossing. Values are looked up on demand from the
// aggregates the engine built, so a large pivot costs no matrix of its own.
#pragma once

#include "analysis/pivotlayout.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace nolt {

struct TPivotHeader {
    enum class Kind { Item, Subtotal, GrandTotal };
    Kind kind = Kind::Item;
    QStringList path;        // labels of the item, outer field first
    bool expandable = false; // an item with items of an inner field below it
    bool collapsed = false;  // shown as one line with its total
    int node = 0;            // the engine's node of the item
};

class TPivotResult {
public:
    struct Aggregates;

    TPivotResult();

    // Captions of the fields on the row and column axes, outer first, and
    // their names.
    QStringList rowFieldCaptions;
    QStringList columnFieldCaptions;
    QStringList rowFields;
    QStringList columnFields;
    // The measures and their captions ("Сума - Стойност").
    QVector<TPivotMeasure> measures;
    QStringList measureCaptions;
    QVector<TPivotHeader> rows;
    QVector<TPivotHeader> columns;
    // Source rows that passed the filters.
    int sourceRows = 0;

    int MeasureCount() const { return measures.size(); }
    // The value of a measure where a visible row and column cross; NaN
    // where no source row falls.
    double Value(int row, int column, int measure) const;

    // The texts of one header item, one per field of its axis: the item's
    // labels, with "Общо <label>" for a subtotal and "Общо" for the grand
    // total. With `blankRepeats`, labels equal to the previous item's at
    // the same and outer levels stay empty (the way a pivot grid reads).
    QStringList HeaderTexts(bool rowAxis, int index, bool blankRepeats) const;

    std::shared_ptr<const Aggregates> aggregates;
};

// What an empty value is shown as: "(празно)".
QString PivotEmptyLabel();
// A value as the grid shows it: two decimals, "." as decimal separator and
// a blank between thousands ("1 234 567.80"); "" for NaN. Counts show
// without decimals.
QString FormatPivotNumber(double value, bool integral = false);

} // namespace nolt
