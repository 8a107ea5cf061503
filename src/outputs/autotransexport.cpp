/*
 * Builds the automatic transposition's grid as a TPivotSheet and passes it to one of the pivot
 * writers, chosen by the file's extension. AutoTransSheet lays out two header rows and one header
 * column, then one row per division and a closing sums row. WriteAutoTransFile builds that sheet
 * once and hands it to the CSV, PDF or workbook writer.
 */
#include "outputs/autotransexport.h"

#include "analysis/pivotexport.h"
#include "analysis/pivotpagepainter.h"
#include "outputs/autotransposition.h"
#include "spreadsheet/spreadsheet.h"

#include <QFileInfo>

#include <stdexcept>

namespace nolt {

namespace {

// Makes a text cell marked as a corner, column header or row header; the pivot writers use this
// kind to tell titles from data.
TPivotSheet::Cell header(const QString& text, TPivotSheet::CellKind kind)
{
    TPivotSheet::Cell cell;
    cell.value = text;
    cell.kind = kind;
    return cell;
}

} // namespace

TPivotSheet AutoTransSheet(const TAutoTransResult& result)
{
    using Kind = TPivotSheet::CellKind;
    TPivotSheet sheet;
    sheet.headerRows = 2;
    sheet.headerColumns = 1;
    QVector<TPivotSheet::Cell> top{header(QStringLiteral("Поделение"), Kind::Corner)};
    QVector<TPivotSheet::Cell> second{header(QString(), Kind::Corner)};
    for (const TAutoTransColumn& column : result.columns) {
        top.append(header(column.vidName, Kind::ColumnHeader));
        // The second title level: shif "101" and name "Cash" give "[101]Cash", under the vid name
        // in the row above.
        second.append(header(QLatin1Char('[') + column.cellShif + QLatin1Char(']') + column.cellName,
                             Kind::ColumnHeader));
    }
    sheet.cells = {top, second};
    // Expects values to hold one row for each label, as Run appends them in pairs.
    for (int r = 0; r < result.labels.size(); ++r) {
        QVector<TPivotSheet::Cell> row{header(result.labels.at(r), Kind::RowHeader)};
        for (double v : result.values.at(r)) {
            TPivotSheet::Cell cell;
            cell.value = v;
            row.append(cell);
        }
        sheet.cells.append(row);
    }
    QVector<TPivotSheet::Cell> sums{header(QStringLiteral("Сума"), Kind::RowHeader)};
    // The "Сума" label cell is flagged as a total too, so the whole last row is treated as totals.
    sums.first().total = true;
    for (double v : result.Sums()) {
        TPivotSheet::Cell cell;
        cell.value = v;
        cell.total = true;
        sums.append(cell);
    }
    sheet.cells.append(sums);
    return sheet;
}

void WriteAutoTransFile(const TAutoTransResult& result, const QString& title, const QString& path)
{
    const TPivotSheet sheet = AutoTransSheet(result);
    // Lower-cased, so "Report.XLSX" takes the workbook branch.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv")) {
        WritePivotCsv(sheet, path);
    } else if (suffix == QLatin1String("pdf")) {
        WritePivotPdf(sheet, path, title);
    } else if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("ods") || suffix == QLatin1String("xls")) {
        const std::unique_ptr<TSpreadsheet> writer = CreateWriter(WriterDisplay::Headless);
        writer->StartReader();
        // StopReader runs on both the normal and the failing path, and the exception is rethrown
        // unchanged.
        try {
            WritePivotWorkbook(*writer, sheet, path);
        } catch (...) {
            writer->StopReader();
            throw;
        }
        writer->StopReader();
    } else {
        // Reached for any other extension, before anything is written.
        throw std::runtime_error("Файлът трябва да завършва на .csv, .xlsx, .ods, .xls или .pdf.");
    }
}

} // namespace nolt
