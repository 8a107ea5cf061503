// upgrade-db: brings a database up to the current schema, as the program
// does after every logon, and prints each step that executed. Exit 0 when
// the database is current, 1 with the database's error otherwise.
#include "appcore/runfeedback.h"
#include "cli/cliargs.h"
#include "cli/clilookup.h"
#include "cli/clioutput.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "schema/schemaupgrade.h"

namespace nolt {

namespace {

// The upgrade only reports the steps it executed.
class StepPrinter : public TRunFeedback {
public:
    bool Confirm(const QString&) override { return false; }
    void Warning(const QString& text) override { cliErr(text); }
    void Error(const QString& text) override { cliErr(text); }
    void Information(const QString& text) override { cliOut(text); }
    void InfoLine(const QString& line) override { cliOut(line); }
};

} // namespace

int runUpgradeDb(CliArgs& args)
{
    const db::ConnectionParams params = cliConnectionParams(args);
    args.finish();

    db::Connection connection;
    connection.open(params);
    db::Transaction main(connection, db::TransactionKind::Main);
    StepPrinter printer;
    TSchemaUpgrade(main, &printer).Run();
    cliOut(QStringLiteral("Базата данни е актуална."));
    return 0;
}

} // namespace nolt
