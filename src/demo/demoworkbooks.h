// The demo's workbooks as documents: the marked-up template from which the
// report definition is generated, the consolidation template, and the
// workbook one division fills in.
#pragma once

#include "demo/demoreport.h"
#include "demo/demovalues.h"
#include "demo/fodsdocument.h"

namespace nolt::demo {

// The name of the worksheet listing the data sheets in a marked-up template.
inline const QString kSheetsSheet = QStringLiteral("Sheets");

// The form with markup: a "Sheets" sheet with one descriptor per data sheet,
// and on every data sheet the column, row kind and data cell elements in
// the cells they describe, names taken from the labels by references.
FodsDocument MarkedUpTemplate(const DemoReport& report);
// The form with its labels and formulas and empty data cells.
FodsDocument ConsolidationTemplate(const DemoReport& report);
// The form as a division sends it. A reordering division lists the dynamic
// area's rows bottom up.
FodsDocument DivisionWorkbook(const DemoReport& report, const DemoDivision& division, const DemoValues& values);

} // namespace nolt::demo
