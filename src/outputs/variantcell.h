// Turns a value read from the database into a cell value for writing into a
// workbook: numbers stay numbers, dates stay dates, NULL clears the cell.
#pragma once

#include "spreadsheet/cellvariant.h"

#include <QVariant>

namespace nolt {

CellVariant VariantToCell(const QVariant& value);

} // namespace nolt
