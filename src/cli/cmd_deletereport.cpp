// delete-report: deletes a report with everything defined and collected for
// it, or with --data-only only the values and files collected for it, as
// the report settings editor does. Exit 0 when done.
#include "appcore/lookups.h"
#include "cli/cliargs.h"
#include "cli/clilookup.h"
#include "cli/clioutput.h"
#include "cli/consolefeedback.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "reportdef/reportsettings.h"
#include "usertables/usertables.h"

#include <stdexcept>

namespace nolt {

int runDeleteReport(CliArgs& args)
{
    const db::ConnectionParams params = cliConnectionParams(args);
    const QString reportName = args.required(QStringLiteral("report"));
    const bool dataOnly = args.flag(QStringLiteral("data-only"));
    args.finish();

    db::Connection connection;
    connection.open(params);
    db::Transaction transaction(connection, db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    const qint64 reportId = ReportByName(transaction, reportName).id;
    // The command line already said yes to the settings editor's questions.
    TConsoleFeedback console(true);
    TReportSettings settings(transaction, console);
    settings.DropUserTables = &DropReportUserTables;   // no TBL_<n> stays behind
    settings.Open();
    if (!settings.LocateReport(reportId))
        throw std::runtime_error("the report is gone");
    if (dataOnly) {
        settings.DeleteReportData();
        settings.Save();
    } else {
        settings.DeleteReport();
        settings.Close();
    }
    return 0;
}

} // namespace nolt
