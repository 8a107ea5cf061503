// TXlsWorkbook: the cells of a parsed workbook (.xls, .xlsx or .ods), held
// compactly per sheet (sorted by row and column, looked up by binary search),
// with the sheet names in workbook order. Built by TXlsWorkbookParser,
// TXlsxWorkbookParser and TOdsWorkbookParser; fromMemory picks the parser by
// the file's content, never by its name.
#pragma once

#include "spreadsheet/cellvariant.h"
#include "spreadsheet/spreadsheet.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace nolt {

class TXlsWorkbook {
public:
    // The largest grid any format allows: rows and columns beyond it are damage.
    static constexpr unsigned kMaxRows = 1048576;
    static constexpr unsigned kMaxColumns = 16384;
    // The most cells a sheet of the XML formats may hold (for .ods, what its
    // repetitions expand to, counted over all sheets).
    static constexpr size_t kMaxCells = size_t(16) << 20;

    // Reads the workbook in the file at path; raises XlsFormatError.
    static TXlsWorkbook fromFile(const QString& path);
    // Reads a workbook from the bytes of a file: an OLE2 compound document (or
    // a bare BIFF stream) as .xls, a zip holding xl/workbook.xml as Office
    // Open XML, a zip whose mimetype is an OpenDocument spreadsheet as .ods.
    // Raises XlsFormatError.
    static TXlsWorkbook fromMemory(const uint8_t* data, size_t size);

    int sheetCount() const { return int(m_sheets.size()); }
    QStringList sheetNames() const;
    // The index of the sheet with this name, compared without regard to case
    // as the spreadsheet application does; -1 when there is none.
    int sheetIndex(const QString& name) const;
    // 1-based row and column; empty outside the sheet's cells.
    CellVariant value(int sheet, int row, int column) const;
    // The extent of the sheet's non-empty cells (empty area for none).
    CellArea contentArea(int sheet) const;
    // Cells that hold a value, over all sheets.
    size_t cellCount() const;

    // ---- Building (the parser) ------------------------------------------------
    enum class CellKind : uint8_t { Number, Date, Text };
    struct Cell {
        uint64_t key;  // row << 16 | column, both 0-based
        CellKind kind;
        uint32_t text; // index into the text table for text cells
        double number;
    };
    struct Sheet {
        QString name;
        std::vector<Cell> cells;
    };
    static uint64_t cellKey(unsigned row, unsigned column) { return uint64_t(row) << 16 | (column & 0xFFFF); }
    // Adds a number cell (0-based row and column), a Date when its style is a
    // date style and the serial (already on the 1900 base) is a calendar day.
    static void addNumber(Sheet& sheet, unsigned row, unsigned column, double value, bool dateStyle);

    Sheet& addSheet(const QString& name);
    // Adds a text to the table and returns its index.
    uint32_t addText(const QString& text);
    // The shared strings as read; cells refer to them by index.
    std::vector<QString>& texts() { return m_texts; }
    // Puts each sheet's cells in order; the later of two cells at one place wins.
    void finish();

private:
    std::vector<Sheet> m_sheets;
    std::vector<QString> m_texts;
};

} // namespace nolt
