// TNativeSpreadsheet: the "Native Excel" reader. Opens .xls/.xlt workbooks
// (Excel 95 and 97-2003), Office Open XML (.xlsx, .xlsm, .xltx) and
// OpenDocument spreadsheets (.ods, .ots), told apart by their content, with
// the program's own parsers, reading the whole workbook once into memory;
// cell reads are then lookups. Read only: the writing operations are refused
// by the base class.
#pragma once

#include "spreadsheet/native/xlsworkbook.h"
#include "spreadsheet/spreadsheet.h"

#include <optional>

namespace nolt {

class TNativeSpreadsheet : public TSpreadsheet {
public:
    void StartReader() override;
    // Fails with "Възникна грешка при отваряне на файл: " + path, followed
    // on a new line by the reason (damaged, encrypted, not a workbook).
    void OpenWorkbook(const QString& path) override;
    // Sheet names are compared without regard to case, as in the
    // spreadsheet application.
    void SelectSheet(const QString& name) override;
    CellVariant CellValue(int row, int column) override;
    CellVariant RangeValue(const QString& address) override;
    // Always rows 1-500, columns 1-10; ContentArea() gives the real extent.
    CellArea UsedArea() override;
    void CloseWorkbook() override;
    void StopReader() override;

    QStringList SheetNames() override;
    CellArea ContentArea() override;

private:
    void requireStarted() const;
    void requireOpen() const;

    bool m_started = false;
    std::optional<TXlsWorkbook> m_workbook;
    int m_sheet = 0;
};

} // namespace nolt
