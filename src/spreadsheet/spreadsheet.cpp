/*
 * Gives each writing operation of TSpreadsheet a default body that throws SpreadsheetError through
 * refuseWriting, so the native reader, which does not override them, refuses them all with one
 * message.
 */
#include "spreadsheet/spreadsheet.h"

namespace nolt {

void TSpreadsheet::refuseWriting() const
{
    throw SpreadsheetError(QStringLiteral("Тази операция не се поддържа от избрания начин на четене."));
}

// refuseWriting is [[noreturn]], so this body needs no return value.
QString TSpreadsheet::Formula(const QString&) { refuseWriting(); }
void TSpreadsheet::SetValue(const QString&, const CellVariant&) { refuseWriting(); }
void TSpreadsheet::SetCellValue(int, int, const CellVariant&) { refuseWriting(); }
void TSpreadsheet::SetBlock(int, int, const QVector<QVector<CellVariant>>&) { refuseWriting(); }
void TSpreadsheet::CopyColumns(int, int, int, int) { refuseWriting(); }
void TSpreadsheet::SetCalculationManual(bool) { refuseWriting(); }
void TSpreadsheet::Recalculate() { refuseWriting(); }
void TSpreadsheet::ShowWorkbook() { refuseWriting(); }
void TSpreadsheet::SaveWorkbookAs(const QString&) { refuseWriting(); }

} // namespace nolt
