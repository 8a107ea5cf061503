// backup and restore: a database through the service manager of its server
// (the embedded engine for a local file), for scheduled backups. With --log
// the service's log lines are printed as they arrive.
#include "appcore/runfeedback.h"
#include "cli/cliargs.h"
#include "cli/clilookup.h"
#include "cli/clioutput.h"
#include "connection/databaseservices.h"

namespace nolt {

namespace {

// The log on standard output; a service run asks no questions.
class ServiceLogOutput : public TRunFeedback {
public:
    bool Confirm(const QString&) override { return false; }
    void Warning(const QString& text) override { cliErr(text); }
    void Error(const QString& text) override { cliErr(text); }
    void Information(const QString& text) override { cliOut(text); }
    void InfoLine(const QString& line) override { cliOut(line); }
};

} // namespace

int runBackup(CliArgs& args)
{
    const db::ConnectionParams params = cliConnectionParams(args);
    const QString file = args.required(QStringLiteral("file"));
    const bool log = args.flag(QStringLiteral("log"));
    args.finish();

    ServiceLogOutput output;
    RunBackup(ServiceTarget(params.database), {params.user, params.password}, file, {}, log, output);
    cliOut(QStringLiteral("Архивът е записан: %1").arg(file));
    return 0;
}

int runRestore(CliArgs& args)
{
    const db::ConnectionParams params = cliConnectionParams(args);
    const QString file = args.required(QStringLiteral("file"));
    db::RestoreOptions options;
    options.replace = args.flag(QStringLiteral("replace"));
    const bool log = args.flag(QStringLiteral("log"));
    args.finish();

    ServiceLogOutput output;
    RunRestore(ServiceTarget(params.database), {params.user, params.password}, file, options, log, output);
    cliOut(QStringLiteral("Базата данни е възстановена: %1").arg(params.database));
    return 0;
}

} // namespace nolt
