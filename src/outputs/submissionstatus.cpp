/*
 * Lists each division whose FROM_INPUT_VALUES is null for one report and period, with the file
 * stored for it if any. Query turns each result row into a SubmissionRow and reads a NULL file_id
 * as "no file".
 */
#include "outputs/submissionstatus.h"

#include "db/query.h"

namespace nolt {

namespace {
// The report and period conditions sit in the left join's ON clause, not in WHERE, so a division
// with no matching file still gives one row, with a NULL file_id.
const QString kStatusSql = QStringLiteral(
    "select\n"
    "d.div_shif,\n"
    "d.div_long_name,\n"
    "f.file_id\n"
    "from\n"
    "divisions d\n"
    "left join files f on f.div_id = d.div_id\n"
    "and report_id=:report_id\n"
    "and period_id=:period_id\n"
    "where d.FROM_INPUT_VALUES is null");
}

QString SubmissionRow::haveReport() const
{
    return hasFile ? QStringLiteral("Да") : QStringLiteral("Не");
}

TSubmissionStatus::TSubmissionStatus(db::Transaction& transaction)
    : m_transaction(transaction)
{
}

QList<SubmissionRow> TSubmissionStatus::Query(qint64 reportId, qint64 periodId) const
{
    QList<SubmissionRow> out;
    db::Query q(m_transaction, kStatusSql);
    q.setParam(QStringLiteral("report_id"), reportId);
    q.setParam(QStringLiteral("period_id"), periodId);
    q.execute();
    while (q.next()) {
        SubmissionRow r;
        r.divShif = q.value(0).toString();
        r.divLongName = q.value(1).toString();
        r.hasFile = !q.isNull(2);
        r.fileId = r.hasFile ? q.value(2).toLongLong() : 0;
        out.append(r);
    }
    return out;
}

} // namespace nolt
