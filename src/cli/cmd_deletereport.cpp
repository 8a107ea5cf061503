// delete-report: deletes a report with everything defined and collected for
// it, or with --data-only only the values and files collected for it, as
// the report settings editor does. Exit 0 when done.
#include "appcore/runfeedback.h"
#include "cli/cliargs.h"
#include "cli/clilookup.h"
#include "cli/clioutput.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "reportdef/reportsettings.h"
#include "usertables/usertables.h"

#include <stdexcept>

namespace nolt {

namespace {

// The command line already said yes; messages go to the console.
class AgreeingConsole : public TRunFeedback {
public:
    bool Confirm(const QString&) override { return true; }
    void Warning(const QString& text) override { cliErr(text); }
    void Error(const QString& text) override { cliErr(text); }
    void Information(const QString& text) override { cliOut(text); }
    void InfoLine(const QString& line) override { cliOut(line); }
};

} // namespace

int runDeleteReport(CliArgs& args)
{
    const db::ConnectionParams params = cliConnectionParams(args);
    const QString reportName = args.required(QStringLiteral("report"));
    const bool dataOnly = args.flag(QStringLiteral("data-only"));
    args.finish();

    db::Connection connection;
    connection.open(params);
    db::Transaction transaction(connection, db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    const qint64 reportId = cliReportId(transaction, reportName);
    AgreeingConsole console;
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
