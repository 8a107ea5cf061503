// consolidate: fills the report's consolidation template with the sums of a
// period and saves the result to a file (the format follows its extension).
#include "appcore/lookups.h"
#include "cli/cliargs.h"
#include "cli/clilookup.h"
#include "cli/clioutput.h"
#include "cli/consolefeedback.h"
#include "connection/datafolder.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "outputs/consolidation.h"
#include "outputs/pathmacros.h"
#include "spreadsheet/spreadsheet.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <stdexcept>

namespace nolt {

int runConsolidate(CliArgs& args)
{
    const db::ConnectionParams params = cliConnectionParams(args);
    const QString reportName = args.required(QStringLiteral("report"));
    const QString periodName = args.required(QStringLiteral("period"));
    const QString templateArg = args.value(QStringLiteral("template"));
    const QString out = QFileInfo(args.required(QStringLiteral("out"))).absoluteFilePath();
    const bool overrideFormulas = args.flag(QStringLiteral("override-formulas"));
    args.finish();

    // Started before connecting, so the reported seconds cover the connection, validation, the run
    // and the save.
    QElapsedTimer timer;
    timer.start();
    db::Connection connection;
    connection.open(params);
    // A snapshot transaction gives every read of the long run one consistent view of the database;
    // nothing is committed, so the Rollback default undoes it when it leaves scope.
    db::Transaction transaction(connection, db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    TConsolidation consolidation(transaction);

    const TReportInfo report = ReportByName(transaction, reportName);
    TConsolidation::Options options;
    options.reportId = report.id;
    options.periodId = PeriodByName(transaction, periodName).id;
    options.overrideFormulas = overrideFormulas;
    // Without --template, the report's stored template path is used after its path macros are
    // expanded against the current data folder; a given --template is made absolute against the
    // current directory.
    options.templatePath = templateArg.isEmpty()
        ? ExpandPathMacros(report.templatePath, PathMacroFolders::current(GetDataFolder()))
        : QFileInfo(templateArg).absoluteFilePath();
    // Every problem found is reported at once, one per line, in a single error that exits 1 before
    // any spreadsheet is started.
    const QStringList failures
        = TConsolidation::Validate(options.templatePath, options.reportId, options.periodId);
    if (!failures.isEmpty())
        throw std::runtime_error(failures.join(QStringLiteral("\n")).toStdString());

    const std::unique_ptr<TSpreadsheet> office = CreateWriter(WriterDisplay::Headless);
    TSpreadsheet& sheet = *office;
    sheet.StartReader();
    TConsoleFeedback feedback;
    try {
        // LoadSheets and LoadTables run as arguments before Run, in an order the language leaves
        // unspecified.
        consolidation.Run(sheet, options, consolidation.LoadSheets(options.reportId),
                          consolidation.LoadTables(options.reportId), feedback);
        // The save sits inside the try, so a failed save still stops the writer before the error
        // propagates.
        sheet.SaveWorkbookAs(out);
    } catch (...) {
        sheet.StopReader();
        throw;
    }
    sheet.StopReader();
    // The counts are the steps the feedback recorded on the Sheets and Cells bars; the time is in
    // seconds with one decimal, e.g. 2345 ms prints "2.3".
    cliOut(QStringLiteral("Обединението е записано: %1 (листове: %2, клетки: %3, %4 s)")
               .arg(out)
               .arg(feedback.Steps(ConsolidationBars::Sheets()))
               .arg(feedback.Steps(ConsolidationBars::Cells()))
               .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    return 0;
}

} // namespace nolt
