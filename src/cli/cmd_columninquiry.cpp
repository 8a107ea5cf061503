// column-inquiry: runs a stored column inquiry for a report, period and sheet
// and saves the filled template (the format follows the output's extension).
#include "appcore/lookups.h"
#include "cli/cliargs.h"
#include "cli/clierror.h"
#include "cli/clilookup.h"
#include "cli/clioutput.h"
#include "cli/consolefeedback.h"
#include "connection/datafolder.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "outputs/columninquiry.h"
#include "outputs/pathmacros.h"
#include "spreadsheet/spreadsheet.h"

#include <QFileInfo>

namespace nolt {

int runColumnInquiry(CliArgs& args)
{
    const db::ConnectionParams params = cliConnectionParams(args);
    const QString reportName = args.required(QStringLiteral("report"));
    const QString periodName = args.required(QStringLiteral("period"));
    const QString sheetName = args.required(QStringLiteral("sheet"));
    const QString inquiryName = args.required(QStringLiteral("inquiry"));
    // Made absolute against the current directory, so the path printed at the end is the one
    // written.
    const QString out = QFileInfo(args.required(QStringLiteral("out"))).absoluteFilePath();
    args.finish();
    // Case-insensitive check, made before connecting; only workbook formats are accepted here.
    if (!QStringList{"xls", "xlsx", "ods"}.contains(QFileInfo(out).suffix().toLower()))
        throw CliUsageError("--out must end in .xls, .xlsx or .ods");

    db::Connection connection;
    connection.open(params);
    db::Transaction transaction(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
    const qint64 reportId = ReportByName(transaction, reportName).id;
    const qint64 periodId = PeriodByName(transaction, periodName).id;
    const TSheetInfo sheet = SheetByName(transaction, reportId, sheetName);
    const TColumnInquiry inquiry(transaction);
    const TColumnInquirySetting setting = inquiry.SettingByName(inquiryName);

    // The writer is started before use and stopped on every path: the catch stops it and rethrows,
    // and the normal path stops it after the save.
    const std::unique_ptr<TSpreadsheet> writer = CreateWriter(WriterDisplay::Headless);
    writer->StartReader();
    TConsoleFeedback feedback;
    bool filled = false;
    try {
        filled = inquiry.Run(*writer, setting, reportId, periodId, sheet.id,
                             PathMacroFolders::current(GetDataFolder()), feedback);
        // Saved only when Run reports a filled template, so an existing file at out is left
        // untouched otherwise.
        if (filled)
            writer->SaveWorkbookAs(out);
    } catch (...) {
        writer->StopReader();
        throw;
    }
    writer->StopReader();
    // Exit code 1 without an exception; the message names the inquiry's copyCol.
    if (!filled) {
        cliErr(QStringLiteral("Няма данни в колона %1 за периода: нищо не е записано.").arg(setting.copyCol));
        return 1;
    }
    // The file count comes from a second Files call made after the run, in the same transaction.
    cliOut(QStringLiteral("Справката за колона е записана: %1 (файлове: %2)")
               .arg(out)
               .arg(inquiry.Files(setting, reportId, periodId, sheet.id).size()));
    return 0;
}

} // namespace nolt
