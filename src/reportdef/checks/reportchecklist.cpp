/*
 * Reads one report's active CHECK_REPORT rows into TReportCheck values, one per row, for the
 * intake's check run.
 */
#include "reportdef/checks/reportchecklist.h"

#include "db/query.h"

namespace nolt {

QVector<TReportCheck> LoadActiveReportChecks(db::Transaction& transaction, qint64 reportId)
{
    db::Query q(transaction);
    q.execute(QStringLiteral("select CHECK_ADDRESS, CHECK_NAME, CHECK_VALUE, CR_ID, REPORT_ID, SHEET_NAME\n"
                             "from CHECK_REPORT\n"
                             "where report_id = :report_id and ACT = 1\n"
                             "order by CR_ID"),
              {{QStringLiteral("report_id"), reportId}});
    QVector<TReportCheck> checks;
    while (q.next()) {
        TReportCheck c;
        c.id = q.value(QStringLiteral("CR_ID")).toLongLong();
        c.reportId = q.value(QStringLiteral("REPORT_ID")).toLongLong();
        // The query already keeps only ACT = 1, so active is set to true rather than read.
        // Ordering by CR_ID fixes the order that EvaluateReportChecks then keeps.
        c.active = true;
        c.sheetName = q.value(QStringLiteral("SHEET_NAME")).toString();
        c.checkName = q.value(QStringLiteral("CHECK_NAME")).toString();
        c.checkAddress = q.value(QStringLiteral("CHECK_ADDRESS")).toString();
        c.checkValue = q.value(QStringLiteral("CHECK_VALUE")).toString();
        checks.append(c);
    }
    return checks;
}

} // namespace nolt
