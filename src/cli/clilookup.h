// Finding a report and a period by the names a user types on the command line.
#pragma once

#include <QString>

namespace nolt {

namespace db {
class Transaction;
}

// The REPORT_ID of the report named exactly so; throws a clear error when
// there is none.
qint64 cliReportId(db::Transaction& transaction, const QString& name);
// The PERIOD_ID of the first period named exactly so; throws when none.
qint64 cliPeriodId(db::Transaction& transaction, const QString& name);

} // namespace nolt
