// TAutomationSpreadsheet: the spreadsheet interface on LibreOffice Calc,
// driven over UNO. Each reader starts an office instance of its own with a
// private profile; no dialog can stop an unattended run. A sheet is read in
// one pass over its used area and cell reads are answered from that copy;
// writes are buffered and sent in blocks before anything that needs them.
// Stopping leaves no office running, except the one whose workbook was shown
// to the user.
#pragma once

#include "spreadsheet/spreadsheet.h"

#include <memory>

namespace nolt {

class TAutomationSpreadsheet : public TSpreadsheet {
public:
    struct Options {
        enum class Display {
            Auto,      // headless when there is no display, else visible
            Headless,  // never a window; ShowWorkbook shows nothing
            Visible,   // the office can show the workbook (needs a display)
        };
        Display display = Display::Auto;
        // A workbook that takes longer to load is given up (the office is
        // killed and started afresh for the next workbook).
        int loadTimeoutMs = 120000;
        int startTimeoutMs = 60000;
        // One UNO call chain per cell read and write, no caching or
        // buffering: the slow baseline for benchmarks only.
        bool directCellAccess = false;
        // The office's program folder (holding soffice.bin).
        QString programDir;
    };

    TAutomationSpreadsheet();
    explicit TAutomationSpreadsheet(Options options);
    ~TAutomationSpreadsheet() override;

    // Whether LibreOffice is installed where the backend expects it.
    static bool IsInstalled();

    // The office process of a started reader (-1 when none), and whether it
    // runs headless.
    long officePid() const;
    bool isHeadless() const;

    void StartReader() override;
    void OpenWorkbook(const QString& path) override;
    void SelectSheet(const QString& name) override;
    CellVariant CellValue(int row, int column) override;
    CellVariant RangeValue(const QString& address) override;
    CellArea UsedArea() override;
    void CloseWorkbook() override;
    void StopReader() override;

    QStringList SheetNames() override;
    CellArea ContentArea() override;

    bool SupportsWriting() const override { return true; }
    QString Formula(const QString& address) override;
    void SetValue(const QString& address, const CellVariant& value) override;
    void SetCellValue(int row, int column, const CellVariant& value) override;
    void SetBlock(int row, int column, const QVector<QVector<CellVariant>>& values) override;
    void CopyColumns(int sourceFirst, int sourceLast, int destFirst, int destLast) override;
    void SetCalculationManual(bool manual) override;
    void Recalculate() override;
    // Visible office: the workbook moves into a normal document window and
    // stays there, unsaved, when the reader stops. Headless: nothing to show;
    // callers save the workbook instead.
    void ShowWorkbook() override;
    // .xls (Excel 97-2003), .xlt, .xlsx or .ods by the file's extension.
    void SaveWorkbookAs(const QString& path) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace nolt
