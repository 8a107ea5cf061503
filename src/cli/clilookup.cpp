/*
 * Reads the shared connection options into the parameters each database command opens its
 * connection with; --user defaults to SYSDBA.
 */
#include "cli/clilookup.h"

#include "cli/cliargs.h"

namespace nolt {

db::ConnectionParams cliConnectionParams(CliArgs& args)
{
    db::ConnectionParams params;
    params.database = args.required(QStringLiteral("db"));
    params.user = args.value(QStringLiteral("user"), QStringLiteral("SYSDBA"));
    params.password = args.value(QStringLiteral("password"));
    return params;
}

} // namespace nolt
