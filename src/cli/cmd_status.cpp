// status: which divisions have submitted a report for a period, one line
// each: code, name, Да/Не (tab-separated).
#include "appcore/lookups.h"
#include "cli/cliargs.h"
#include "cli/clilookup.h"
#include "cli/clioutput.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "outputs/submissionstatus.h"

namespace nolt {

// Reads in a snapshot transaction that is never committed. Each division prints as code, long name
// and the haveReport() text, in the order Query returns them.
int runStatus(CliArgs& args)
{
    const db::ConnectionParams params = cliConnectionParams(args);
    const QString reportName = args.required(QStringLiteral("report"));
    const QString periodName = args.required(QStringLiteral("period"));
    args.finish();

    db::Connection connection;
    connection.open(params);
    db::Transaction transaction(connection, db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    const qint64 reportId = ReportByName(transaction, reportName).id;
    const qint64 periodId = PeriodByName(transaction, periodName).id;
    // When Query returns no rows nothing is printed, and the exit code is still 0.
    for (const SubmissionRow& row : TSubmissionStatus(transaction).Query(reportId, periodId))
        cliOut(row.divShif + QLatin1Char('\t') + row.divLongName + QLatin1Char('\t') + row.haveReport());
    return 0;
}

} // namespace nolt
