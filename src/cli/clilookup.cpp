#include "cli/clilookup.h"

#include "cli/cliargs.h"

#include "db/scalar.h"

#include <stdexcept>

namespace nolt {

namespace {
qint64 lookup(db::Transaction& transaction, const QString& sql, const QString& name, const QString& missing)
{
    const QVariant id = db::Scalar::value(transaction, sql, {{QStringLiteral("name"), name}});
    if (!id.isValid())
        throw std::runtime_error(missing.arg(name).toStdString());
    return id.toLongLong();
}
} // namespace

db::ConnectionParams cliConnectionParams(CliArgs& args)
{
    db::ConnectionParams params;
    params.database = args.required(QStringLiteral("db"));
    params.user = args.value(QStringLiteral("user"), QStringLiteral("SYSDBA"));
    params.password = args.value(QStringLiteral("password"));
    return params;
}

qint64 cliReportId(db::Transaction& transaction, const QString& name)
{
    return lookup(transaction,
                  QStringLiteral("select first 1 REPORT_ID from REPORT where REPORT_NAME = :name order by REPORT_ID"),
                  name, QStringLiteral("Няма отчет с име \"%1\"."));
}

qint64 cliPeriodId(db::Transaction& transaction, const QString& name)
{
    return lookup(transaction,
                  QStringLiteral("select first 1 PERIOD_ID from PERIODS where PERIOD_NAME = :name order by PERIOD_ID"),
                  name, QStringLiteral("Няма период с име \"%1\"."));
}

} // namespace nolt
