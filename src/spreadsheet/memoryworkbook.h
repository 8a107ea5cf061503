// TMemoryWorkbook: a workbook held in memory — named sheets of cells, each
// cell a value and optionally the formula text that produced it. The
// in-memory spreadsheet opens, writes and saves these; tests build them.
#pragma once

#include "spreadsheet/cellvariant.h"
#include "spreadsheet/spreadsheet.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <map>
#include <utility>

namespace nolt {

class TMemoryWorkbook {
public:
    struct Cell {
        CellVariant value;   // the value a reader sees (a formula's result)
        QString formula;     // "=..." for formula cells, else empty
    };
    // Cells of one sheet ordered by (row, column).
    using Cells = std::map<std::pair<int, int>, Cell>;

    // Adds an empty sheet (or returns the existing one of that name); returns
    // *this so that a test can chain: wb.addSheet("A").set("A", 1, 1, ...).
    TMemoryWorkbook& addSheet(const QString& name);
    TMemoryWorkbook& set(const QString& sheet, int row, int column, const CellVariant& value);
    TMemoryWorkbook& set(const QString& sheet, const QString& address, const CellVariant& value);
    // Shortcuts for the common cases.
    TMemoryWorkbook& setNumber(const QString& sheet, const QString& address, double value);
    TMemoryWorkbook& setText(const QString& sheet, const QString& address, const QString& value);
    // A formula cell; result is what readers get as its calculated value.
    TMemoryWorkbook& setFormula(const QString& sheet, const QString& address, const QString& formula,
                                const CellVariant& result = CellVariant());

    QStringList sheetNames() const;
    // Index of a sheet by name, compared without regard to case; -1 if none.
    int sheetIndex(const QString& name) const;
    bool hasSheet(const QString& name) const { return sheetIndex(name) >= 0; }

    CellVariant value(const QString& sheet, int row, int column) const;
    CellVariant value(const QString& sheet, const QString& address) const;
    QString formula(const QString& sheet, const QString& address) const;

    // Direct access by sheet index for the spreadsheet backend.
    int sheetCount() const { return static_cast<int>(m_sheets.size()); }
    Cells& cells(int sheet) { return m_sheets[sheet].cells; }
    const Cells& cells(int sheet) const { return m_sheets[sheet].cells; }
    const QString& sheetName(int sheet) const { return m_sheets[sheet].name; }
    // The extent of a sheet's cells; empty for a sheet without cells.
    CellArea contentArea(int sheet) const;

private:
    struct Sheet {
        QString name;
        Cells cells;
    };
    int requireSheet(const QString& name) const;
    static std::pair<int, int> requireAddress(const QString& address);

    QVector<Sheet> m_sheets;
};

} // namespace nolt
