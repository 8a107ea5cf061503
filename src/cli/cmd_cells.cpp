// cells: prints the values of a workbook (.xls, .xlsx or .ods, told by its
// content) as a reader sees them, one non-empty cell a line: sheet, address
// and the value's text, tab-separated. A look at what the intake would read.
#include "cli/cliargs.h"
#include "cli/clierror.h"
#include "cli/clioutput.h"
#include "spreadsheet/celladdress.h"
#include "spreadsheet/spreadsheet.h"

namespace nolt {

int runCells(CliArgs& args)
{
    // Options first: what remains is the workbook.
    const QString sheetName = args.value(QStringLiteral("sheet"));
    const QString readerText = args.value(QStringLiteral("reader"), QStringLiteral("native"));
    const QStringList files = args.positional();
    args.finish();
    if (files.size() != 1)
        throw CliUsageError("cells takes one workbook");
    ReaderKind kind = ReaderKind::Native;
    if (readerText == QLatin1String("automation"))
        kind = ReaderKind::Automation;
    else if (readerText != QLatin1String("native"))
        throw CliUsageError("--reader takes native or automation");

    std::unique_ptr<TSpreadsheet> reader = CreateSpreadsheet(kind);
    reader->StartReader();
    try {
        reader->OpenWorkbook(files.first());
        const QStringList sheets = sheetName.isEmpty() ? reader->SheetNames() : QStringList{sheetName};
        for (const QString& sheet : sheets) {
            reader->SelectSheet(sheet);
            const CellArea area = reader->ContentArea();
            for (int r = area.firstRow; r <= area.lastRow; ++r)
                for (int c = area.firstColumn; c <= area.lastColumn; ++c) {
                    const CellVariant value = reader->CellValue(r, c);
                    if (!value.isEmpty())
                        cliOut(sheet + QLatin1Char('\t') + ColumnLetters(c) + QString::number(r) + QLatin1Char('\t')
                               + value.toText());
                }
        }
    } catch (...) {
        reader->StopReader();
        throw;
    }
    reader->StopReader();
    return 0;
}

} // namespace nolt
