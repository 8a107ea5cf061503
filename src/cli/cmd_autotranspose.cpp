// auto-transpose: one column of a report sheet transposed (a row per stored
// file, a column per data cell, the sums last) into .csv, .xlsx, .ods or .pdf.
#include "appcore/lookups.h"
#include "cli/cliargs.h"
#include "cli/clierror.h"
#include "cli/clilookup.h"
#include "cli/clioutput.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/transaction.h"
#include "outputs/autotransexport.h"
#include "outputs/autotransposition.h"

#include <QFileInfo>

#include <stdexcept>

namespace nolt {

int runAutoTranspose(CliArgs& args)
{
    const db::ConnectionParams params = cliConnectionParams(args);
    const QString reportName = args.required(QStringLiteral("report"));
    const QString periodName = args.required(QStringLiteral("period"));
    const QString sheetName = args.required(QStringLiteral("sheet"));
    const QString columnCode = args.required(QStringLiteral("column"));
    // An absent option gives an empty list, which keeps the divisions as returned; "A,,B," gives A
    // and B, and codes are not trimmed, so "A, B" looks for " B".
    const QStringList divisionCodes = args.value(QStringLiteral("divisions")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString out = QFileInfo(args.required(QStringLiteral("out"))).absoluteFilePath();
    // All options are checked before the suffix test and before connecting, so a mistyped option
    // fails without touching the database.
    args.finish();
    // The suffix is lowered first, so "OUT.PDF" passes.
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (!QStringList{"csv", "xlsx", "ods", "xls", "pdf"}.contains(suffix))
        throw CliUsageError("--out must end in .csv, .xlsx, .ods, .xls or .pdf");

    db::Connection connection;
    connection.open(params);
    // The function never commits, so with the Rollback default the transaction is rolled back when
    // it leaves scope.
    db::Transaction transaction(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
    const TReportInfo report = ReportByName(transaction, reportName);
    const TPeriodInfo period = PeriodByName(transaction, periodName);
    const TSheetInfo sheet = SheetByName(transaction, report.id, sheetName);
    db::Query column(transaction);
    // With "rows 1" after ordering by COLUMN_ID, the lowest id wins if several columns of the
    // sheet share the code.
    column.execute(QStringLiteral("select COLUMN_ID from COLUMNS where SHEET_ID = :sheet and COLUMN_SHIF = :code "
                                  "order by COLUMN_ID rows 1"),
                   {{QStringLiteral("sheet"), sheet.id}, {QStringLiteral("code"), columnCode}});
    if (!column.next())
        throw std::runtime_error(QStringLiteral("Няма колона с шифър \"%1\" в лист \"%2\".")
                                     .arg(columnCode, sheetName).toStdString());
    const qint64 columnId = column.value(0).toLongLong();

    const TAutoTransposition transposition(transaction);
    QVector<TAutoTransDivision> divisions = transposition.Divisions(report.id, period.id);
    // Each division is active only when its code is listed exactly; listed codes with no file are
    // ignored as long as one matches. Example: divisions A, B, C with "--divisions B,X" leave only
    // B active.
    if (!divisionCodes.isEmpty()) {
        bool any = false;
        for (TAutoTransDivision& d : divisions) {
            d.active = divisionCodes.contains(d.code);
            any = any || d.active;
        }
        // Refuses only when no code matched and there were divisions at all; an empty list goes on
        // to Validate.
        if (!any && !divisions.isEmpty())
            throw std::runtime_error(QStringLiteral("Няма файлове на поделения с шифри %1 за периода.")
                                         .arg(divisionCodes.join(QStringLiteral(", "))).toStdString());
    }
    // An empty string means the run may go ahead; any other text is the refusal shown as the
    // error.
    const QString refusal = TAutoTransposition::Validate(report.id, period.id, divisions);
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    const TAutoTransResult result = transposition.Run(sheet.id, columnId, divisions);

    WriteAutoTransFile(result, QStringLiteral("Транспониране: %1, %2, %3").arg(report.name, period.name, sheetName), out);
    // Reports the size of the result's labels and columns next to the absolute output path.
    cliOut(QStringLiteral("Транспонирането е записано: %1 (редове: %2, колони: %3)")
               .arg(out)
               .arg(result.labels.size())
               .arg(result.columns.size()));
    return 0;
}

} // namespace nolt
