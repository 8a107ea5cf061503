// Reading a report's active checks (CHECK_REPORT rows with ACT = 1) for the
// intake's check run.
#pragma once

#include "reportdef/checks/reportcheck.h"

#include <QVector>

namespace nolt {

namespace db {
class Transaction;
}

// The report's checks with ACT = 1, in key order.
QVector<TReportCheck> LoadActiveReportChecks(db::Transaction& transaction, qint64 reportId);

} // namespace nolt
