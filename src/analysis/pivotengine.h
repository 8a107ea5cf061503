// The pivot engine: groups the rows of a TPivotData by the fields of a
// layout's row and column axes, leaves out the filtered values, aggregates
// the measures at every item and total, and lays the items out in the
// layout's order with its collapsed items folded.
#pragma once

#include "analysis/pivotdata.h"
#include "analysis/pivotlayout.h"
#include "analysis/pivotresult.h"

namespace nolt {

// Fields the layout names that `data` lacks are ignored. A layout without
// measures sums the first number field (or counts rows when there is none).
TPivotResult ComputePivot(const TPivotData& data, const TPivotLayout& layout);

// The measures a layout without measures gets for `data`.
QVector<TPivotMeasure> DefaultPivotMeasures(const TPivotData& data);

} // namespace nolt
