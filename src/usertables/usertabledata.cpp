/*
 * Asks two stored procedures which divisions and periods hold rows in a created user table, builds
 * the statement lists for the data grid over TBL_<n>, and deletes stored rows. Table and generator
 * names come from UserTableNames, and every query runs in the caller's transaction. Each statement
 * is kept as a QStringList of pieces rather than a single string.
 */
#include "usertables/usertabledata.h"

#include "db/query.h"
#include "db/transaction.h"
#include "usertables/usertablenames.h"
#include "usertables/usertables.h"

namespace nolt::UserTableData {

QVector<TDivisionWithRows> DivisionsWithRows(db::Transaction& transaction, qint64 tblId)
{
    db::Query q(transaction);
    // The procedures take the table's name, not its id.
    q.execute(QStringLiteral("select * from PROC_GET_DIV_FROM_FILE(:TABLE_NAME)"),
              {{QStringLiteral("TABLE_NAME"), UserTableNames::Table(tblId)}});
    QVector<TDivisionWithRows> divisions;
    while (q.next()) {
        const qint64 divId = q.value(QStringLiteral("DIV_ID")).toLongLong();
        // A first row without a division means there is nothing to show.
        if (divisions.isEmpty() && divId == 0)
            break;
        // Rows are kept in the order the procedure returns them.
        divisions.append({divId, q.value(QStringLiteral("DIV_SHIF")).toString(),
                          q.value(QStringLiteral("DIV_LONG_NAME")).toString()});
    }
    return divisions;
}

QVector<TPeriodWithRows> PeriodsWithRows(db::Transaction& transaction, qint64 tblId, qint64 divId)
{
    db::Query q(transaction);
    q.execute(QStringLiteral("select * from PROC_GET_PERIOD_FROM_FILE(:TBL_NAME,:DIV_ID)"),
              {{QStringLiteral("TBL_NAME"), UserTableNames::Table(tblId)}, {QStringLiteral("DIV_ID"), divId}});
    QVector<TPeriodWithRows> periods;
    while (q.next())
        periods.append({q.value(QStringLiteral("PERIOD_ID")).toLongLong(),
                        q.value(QStringLiteral("PERIOD_NAME")).toString(),
                        q.value(QStringLiteral("FILE_ID")).toLongLong()});
    return periods;
}

TDataStatements BuildDataSql(qint64 tblId, const QVector<TTableColumn>& columns, qint64 fileId, bool allRecords)
{
    const QString n = QString::number(tblId);
    TDataStatements s;
    s.select << QStringLiteral("select TBL_ID, FILE_ID ");
    for (const TTableColumn& c : columns)
        s.select << QStringLiteral(", TBL_") + QString::number(c.cell);
    s.select << QStringLiteral("from tbl_") + n << QStringLiteral("where ");
    if (!allRecords)
        s.select << QStringLiteral("FILE_ID=") + QString::number(fileId) << QStringLiteral("and");
    // The trailing 1=1 keeps the where clause complete when there is no file condition.
    s.select << QStringLiteral("/*Filter*/ 1=1");
    // In the all-records view only select is filled, so modify stays empty and readOnly() is true.
    if (allRecords)
        return s;

    s.generatorField = QStringLiteral("TBL_ID");
    s.generatorName = UserTableNames::Generator(tblId);
    s.modify << QStringLiteral("update TBL_") + n << QStringLiteral("set") << QStringLiteral("TBL_ID=:TBL_ID,FILE_ID=:FILE_ID");
    for (const TTableColumn& c : columns)
        s.modify << QStringLiteral(", TBL_%1=:TBL_%1").arg(c.cell);
    // OLD_TBL_ID finds the row by its key as it was before the edit.
    s.modify << QStringLiteral("where") << QStringLiteral("TBL_ID=:OLD_TBL_ID");

    s.insert << QStringLiteral("insert into TBL_") + n << QStringLiteral("(TBL_ID,FILE_ID");
    for (const TTableColumn& c : columns)
        s.insert << QStringLiteral(", TBL_") + QString::number(c.cell);
    s.insert << QStringLiteral(") values") << QStringLiteral("(:TBL_ID,:FILE_ID");
    for (const TTableColumn& c : columns)
        s.insert << QStringLiteral(", :TBL_") + QString::number(c.cell);
    s.insert << QStringLiteral(")");

    s.remove << QStringLiteral("delete from TBL_") + n << QStringLiteral("where") << QStringLiteral("TBL_ID = :TBL_ID");

    s.refresh << QStringLiteral("select TBL_ID,FILE_ID");
    for (const TTableColumn& c : columns)
        s.refresh << QStringLiteral(", TBL_") + QString::number(c.cell);
    s.refresh << QStringLiteral("from TBL_") + n << QStringLiteral("where TBL_ID=:TBL_ID");
    return s;
}

// Deletes every row of the table, whatever file it belongs to.
void EraseRows(db::Transaction& transaction, qint64 tblId)
{
    db::Query q(transaction);
    q.execute(QStringLiteral("delete from tbl_") + QString::number(tblId));
}

void EraseReportRows(db::Transaction& transaction, qint64 reportId)
{
    // Tables are erased in the order CreatedUserTables returns them; an exception from any delete
    // stops the loop, and the earlier deletes stay in the transaction.
    for (const qint64 tblId : CreatedUserTables(transaction, reportId))
        EraseRows(transaction, tblId);
}

} // namespace nolt::UserTableData
