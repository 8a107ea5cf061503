// What the commands that work on a database share: the connection options
// (--db, --user, --password) and finding a report and a period by the names
// a user types.
#pragma once

#include "db/connection.h"

#include <QString>

namespace nolt {

class CliArgs;
namespace db {
class Transaction;
}

// --db (required), --user (SYSDBA when absent) and --password.
db::ConnectionParams cliConnectionParams(CliArgs& args);

// The REPORT_ID of the report named exactly so; throws a clear error when
// there is none.
qint64 cliReportId(db::Transaction& transaction, const QString& name);
// The PERIOD_ID of the first period named exactly so; throws when none.
qint64 cliPeriodId(db::Transaction& transaction, const QString& name);

} // namespace nolt
