/*
 * Turns a laid-out pivot sheet into files. PivotCsv renders each cell row by row as
 * comma-separated UTF-8 text, and WritePivotCsv saves that text. WritePivotWorkbook first writes a
 * one-sheet flat OpenDocument file to a temporary directory. It then has the spreadsheet writer
 * open that file, fill it from row 1, column 1 and save it under the requested path, closing the
 * workbook whether or not a step failed.
 */
#include "analysis/pivotexport.h"

#include "spreadsheet/spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace nolt {

namespace {

// Must match the table:name in EmptyWorkbook, since SelectSheet looks the sheet up by this name.
const QString kSheetName = QStringLiteral("OLAP");

QString CsvField(const QString& text)
{
    // Fields without commas, quotes or line breaks pass unchanged; otherwise inner quotes are
    // doubled and the whole is wrapped, so a"b becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// An empty one-sheet workbook in the flat OpenDocument format, which the
// writer opens like any other workbook.
QByteArray EmptyWorkbook()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
        "<office:body><office:spreadsheet><table:table table:name=\"OLAP\">"
        "<table:table-row><table:table-cell/></table:table-row>"
        "</table:table></office:spreadsheet></office:body></office:document>\n");
}

} // namespace

QByteArray PivotCsv(const TPivotSheet& sheet)
{
    QString text;
    for (int r = 0; r < sheet.RowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < sheet.ColumnCount(); ++c) {
            const TPivotSheet::Cell& cell = sheet.cells[r][c];
            // QString::number's fixed notation ignores the locale, so numbers never hold a comma
            // and need no quoting; counts get no decimals (3 → "3"), others two (1234.5 →
            // "1234.50"), and a missing value gives an empty field.
            if (cell.kind == TPivotSheet::CellKind::Value)
                fields.append(cell.value.isValid()
                                  ? QString::number(cell.value.toDouble(), 'f', cell.integral ? 0 : 2)
                                  : QString());
            else
                fields.append(CsvField(cell.value.toString()));
        }
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // Every row, the last included, ends with CRLF; an empty sheet yields only the byte-order
    // mark.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

void WritePivotCsv(const TPivotSheet& sheet, const QString& path)
{
    // QSaveFile replaces `path` only on commit, so a failed write leaves any earlier file as it
    // was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(PivotCsv(sheet)) < 0 || !file.commit())
        throw std::runtime_error(QStringLiteral("Файлът %1 не може да бъде записан.").arg(path).toStdString());
}

void WritePivotWorkbook(TSpreadsheet& writer, const TPivotSheet& sheet, const QString& path)
{
    // Declared first so it is removed only after CloseWorkbook has released the file.
    QTemporaryDir work;
    const QString empty = QDir(work.path()).filePath(QStringLiteral("olap.fods"));
    QFile file(empty);
    if (!work.isValid() || !file.open(QIODevice::WriteOnly) || file.write(EmptyWorkbook()) < 0)
        throw std::runtime_error("Не може да бъде създадена работна книга за справката.");
    // Closed so the bytes are flushed before the writer opens the same file.
    file.close();

    QVector<QVector<CellVariant>> block;
    block.reserve(sheet.RowCount());
    for (int r = 0; r < sheet.RowCount(); ++r) {
        QVector<CellVariant> row;
        row.reserve(sheet.ColumnCount());
        for (int c = 0; c < sheet.ColumnCount(); ++c) {
            const TPivotSheet::Cell& cell = sheet.cells[r][c];
            if (cell.kind == TPivotSheet::CellKind::Value)
                row.append(cell.value.isValid() ? CellVariant::number(cell.value.toDouble()) : CellVariant());
            else
                row.append(cell.value.toString().isEmpty() ? CellVariant() : CellVariant::text(cell.value.toString()));
        }
        block.append(row);
    }
    writer.OpenWorkbook(empty);
    try {
        writer.SelectSheet(kSheetName);
        writer.SetBlock(1, 1, block);
        writer.SaveWorkbookAs(path);
    } catch (...) {
        writer.CloseWorkbook();
        throw;
    }
    writer.CloseWorkbook();
}

} // namespace nolt
