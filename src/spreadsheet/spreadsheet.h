// TSpreadsheet: the one interface through which the program reads and writes
// workbooks. Reader operations are the same for every backend; the writing
// operations are offered by the automation backend (LibreOffice) and the
// in-memory test workbook, while the native reader refuses them.
#pragma once

#include "spreadsheet/cellvariant.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <stdexcept>

namespace nolt {

// Any failure of a spreadsheet operation; what() is the user-visible text.
class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const QString& text)
        : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// A rectangle of cells, 1-based and inclusive.
struct CellArea {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 0;
    int lastColumn = 0;
    bool isEmpty() const { return lastRow < firstRow || lastColumn < firstColumn; }
    bool operator==(const CellArea&) const = default;
};

// The two readers the intake setting chooses between.
enum class ReaderKind { Automation, Native };

class TSpreadsheet {
public:
    virtual ~TSpreadsheet() = default;

    // ---- Reader operations -------------------------------------------------
    // Starts the backend (an office instance, or an empty native workbook).
    virtual void StartReader() = 0;
    // Opens a workbook by its full path. Fails with
    // "Възникна грешка при отваряне на файл: " + path.
    virtual void OpenWorkbook(const QString& path) = 0;
    // Makes the named sheet the target of cell operations. Fails with
    // "sheet:" + name + " не съществува!".
    virtual void SelectSheet(const QString& name) = 0;
    // 1-based row and column of the selected sheet.
    virtual CellVariant CellValue(int row, int column) = 0;
    // An A1 address with or without "$" signs.
    virtual CellVariant RangeValue(const QString& address) = 0;
    // The area to scan: the used range (automation) or the fixed rows 1-500,
    // columns 1-10 (native).
    virtual CellArea UsedArea() = 0;
    virtual void CloseWorkbook() = 0;
    // Stops the backend; nothing is left running.
    virtual void StopReader() = 0;

    // ---- Extras every backend answers ----------------------------------------
    // Sheet names of the open workbook, in order.
    virtual QStringList SheetNames() = 0;
    // The real extent of the selected sheet's cells (may be empty).
    virtual CellArea ContentArea() = 0;

    // ---- Writing operations (automation and in-memory) -----------------------
    virtual bool SupportsWriting() const { return false; }
    // The cell's formula text ("=..."), or its constant value as text.
    virtual QString Formula(const QString& address);
    virtual void SetValue(const QString& address, const CellVariant& value);
    virtual void SetCellValue(int row, int column, const CellVariant& value);
    // Writes a block of values whose top-left cell is (row, column) in as few
    // calls as the backend allows. Empty variants clear nothing: they are
    // skipped, so existing cells (formulas) inside the block stay.
    virtual void SetBlock(int row, int column, const QVector<QVector<CellVariant>>& values);
    // Copies whole columns sourceFirst..sourceLast (values, formulas, formats,
    // widths) onto the columns destFirst..destLast; a single source column is
    // repeated over the destination range.
    virtual void CopyColumns(int sourceFirst, int sourceLast, int destFirst, int destLast);
    // Manual (true) or automatic (false) calculation.
    virtual void SetCalculationManual(bool manual);
    virtual void Recalculate();
    // Hands the finished workbook to the user: a visible window, unsaved,
    // left open after the reader is stopped.
    virtual void ShowWorkbook();
    // Saves the workbook under a file name; the format follows the extension
    // (.xls, .xlsx, .ods).
    virtual void SaveWorkbookAs(const QString& path);

protected:
    [[noreturn]] void refuseWriting() const;
};

// Creates the reader the intake setting selects.
std::unique_ptr<TSpreadsheet> CreateSpreadsheet(ReaderKind kind);

// Whether a writer may show its finished workbook to the user.
enum class WriterDisplay {
    Auto,     // shown when there is a display (the windows)
    Headless  // never shown, only saved (the command-line tool, the demo)
};
// Creates the backend that writes workbooks (LibreOffice).
std::unique_ptr<TSpreadsheet> CreateWriter(WriterDisplay display = WriterDisplay::Auto);

} // namespace nolt
