/*
 * Lists the stored rows of a user table for one report and period as text ready for a grid. The
 * header holds code, division name and one title per column, followed by one string row per
 * record. The column set comes from TUserTables and drives both the header and the value
 * formatting, so the two stay aligned.
 */
#include "usertables/tablerowslisting.h"

#include "db/query.h"
#include "db/transaction.h"
#include "usertables/usertablenames.h"
#include "usertables/usertables.h"

#include <QDate>

namespace nolt {

TTableRowsListing ListTableRows(db::Transaction& transaction, const TTableDefinition& table, qint64 periodId,
                                const QString& divisionCode)
{
    const QVector<TTableColumn> columns = TUserTables(transaction).Columns(table.tblId);
    TTableRowsListing listing;
    listing.header << QStringLiteral("Шифър") << QStringLiteral("Поделение");
    for (const TTableColumn& c : columns)
        listing.header << (c.name.isEmpty() ? QString::number(c.cell) : c.name);

    // The division fields get NOLT_ aliases, so that the table's own columns in t.* cannot shadow
    // them.
    QString sql = QStringLiteral("select t.*, d.DIV_SHIF as NOLT_DIV_SHIF, d.DIV_LONG_NAME as NOLT_DIV_NAME from ")
        + UserTableNames::Table(table.tblId)
        + QStringLiteral(" t join FILES f on f.FILE_ID = t.FILE_ID join DIVISIONS d on d.DIV_ID = f.DIV_ID "
                         "where f.REPORT_ID = :report_id and f.PERIOD_ID = :period_id");
    QVariantMap params{{QStringLiteral("report_id"), table.reportId}, {QStringLiteral("period_id"), periodId}};
    // An empty division code lists every division of the period.
    if (!divisionCode.isEmpty()) {
        sql += QStringLiteral(" and d.DIV_SHIF = :div_shif");
        params.insert(QStringLiteral("div_shif"), divisionCode);
    }
    // Rows come grouped by division code, then by the table's TBL_ID.
    sql += QStringLiteral(" order by d.DIV_SHIF, t.TBL_ID");

    db::Query q(transaction);
    q.execute(sql, params);
    while (q.next()) {
        QStringList row{q.value(QStringLiteral("NOLT_DIV_SHIF")).toString(),
                        q.value(QStringLiteral("NOLT_DIV_NAME")).toString()};
        for (const TTableColumn& c : columns) {
            const QString field = UserTableNames::Column(c.cell);
            // NULL gives an empty cell whatever the type. NUMERIC is read through q.numeric rather
            // than as a plain variant, and DATE is written day first as dd.MM.yyyy.
            if (q.isNull(field))
                row << QString();
            else if (c.type == QLatin1String("NUMERIC"))
                row << q.numeric(field).toString();
            else if (c.type == QLatin1String("DATE"))
                row << q.value(field).toDate().toString(QStringLiteral("dd.MM.yyyy"));
            else
                row << q.value(field).toString();
        }
        listing.rows.append(row);
    }
    return listing;
}

} // namespace nolt
