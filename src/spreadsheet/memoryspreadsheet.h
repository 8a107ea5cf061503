// TMemorySpreadsheet: the spreadsheet interface over workbooks held in
// memory, for logic tests of the layers above. Tests register workbooks under
// file paths, run the code under test, then inspect the workbook it opened
// and wrote, and the calculation / show / save calls it made. Formulas are
// kept as text and never evaluated: a formula cell reads as the result the
// test gave it.
#pragma once

#include "spreadsheet/memoryworkbook.h"
#include "spreadsheet/spreadsheet.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace nolt {

class TMemorySpreadsheet : public TSpreadsheet {
public:
    // ---- Building and inspecting (tests) ------------------------------------
    // A workbook that OpenWorkbook(path) can open; returns it for building.
    TMemoryWorkbook& addWorkbook(const QString& path);
    // The stored file at path (registered or saved), or nullptr.
    const TMemoryWorkbook* file(const QString& path) const;
    // The workbook opened last, with every write made to it; it stays
    // available after CloseWorkbook / StopReader. nullptr before any open.
    const TMemoryWorkbook* lastWorkbook() const;
    QString lastWorkbookPath() const { return m_lastPath; }

    bool isStarted() const { return m_started; }
    bool isWorkbookOpen() const { return m_open; }
    bool isCalculationManual() const { return m_calculationManual; }
    int recalculationCount() const { return m_recalculations; }
    bool isShown() const { return m_shown; }
    QStringList savedPaths() const { return m_saved; }
    QString selectedSheet() const;

    // ---- Reader operations ------------------------------------------------------
    void StartReader() override;
    // Opens a working copy of the registered file; an unknown path raises
    // "Възникна грешка при отваряне на файл: " + path.
    void OpenWorkbook(const QString& path) override;
    void SelectSheet(const QString& name) override;
    CellVariant CellValue(int row, int column) override;
    CellVariant RangeValue(const QString& address) override;
    // The extent of the selected sheet's cells.
    CellArea UsedArea() override;
    void CloseWorkbook() override;
    void StopReader() override;

    QStringList SheetNames() override;
    CellArea ContentArea() override;

    // ---- Writing operations ---------------------------------------------------
    bool SupportsWriting() const override { return true; }
    QString Formula(const QString& address) override;
    void SetValue(const QString& address, const CellVariant& value) override;
    void SetCellValue(int row, int column, const CellVariant& value) override;
    void SetBlock(int row, int column, const QVector<QVector<CellVariant>>& values) override;
    // Formulas are copied as they stand (references are not adjusted).
    void CopyColumns(int sourceFirst, int sourceLast, int destFirst, int destLast) override;
    void SetCalculationManual(bool manual) override;
    void Recalculate() override;
    void ShowWorkbook() override;
    // Stores a copy under path, so a later OpenWorkbook(path) reads it back.
    void SaveWorkbookAs(const QString& path) override;

private:
    TMemoryWorkbook::Cells& selectedCells();
    void requireStarted() const;
    void requireOpen() const;

    QMap<QString, TMemoryWorkbook> m_files;
    std::optional<TMemoryWorkbook> m_workbook;
    QString m_lastPath;
    int m_sheet = 0;
    bool m_started = false;
    bool m_open = false;
    bool m_calculationManual = false;
    int m_recalculations = 0;
    bool m_shown = false;
    QStringList m_saved;
};

} // namespace nolt
