/*
 * Reads a user table's cube in two steps. First, tbl_struct decides which TBL_<c> columns are read
 * and what captions they get. Then the statement from TableCubeSql selects those columns, along
 * with the division's name and code and the report's name, for the files of one report and period.
 * CubeTables lists the tables a session may read. TTableCubeSession feeds its own ids into
 * LoadTableCube.
 */
#include "analysis/tablecube.h"

#include "db/query.h"

#include <QHash>

namespace nolt {

QString TableCubeSql(qint64 tableId, qint64 reportId, qint64 periodId, const QList<int>& cells)
{
    // Each row looks up its division and report by the file's ids through correlated subselects.
    // The quoted aliases become those three fields' names.
    QString sql = QStringLiteral(
        "select (select div_long_name from divisions where div_id=f.div_id) \"Поделение\" ,       "
        "(select div_Shif from divisions where div_id=f.div_id) \"Шифър поделение\" ,       "
        "(select report_name from report where report_id=f.report_id) \"Отчет\" ");
    // Cells {3, 7} append " ,t.tbl_3 ,t.tbl_7". An empty list leaves only the three leading
    // fields.
    for (int cell : cells)
        sql += QStringLiteral(" ,t.tbl_") + QString::number(cell);
    // Ids enter as decimal text rather than bound parameters: tableId 12 reads from tbl_12. The
    // join keeps only that report's and period's files.
    sql += QStringLiteral(" from tbl_") + QString::number(tableId)
        + QStringLiteral(" t join files f on t.file_id = f.file_id and f.report_id = ") + QString::number(reportId)
        + QStringLiteral(" and f.period_id =") + QString::number(periodId);
    return sql;
}

TPivotData LoadTableCube(db::Transaction& transaction, qint64 tableId, qint64 reportId, qint64 periodId)
{
    db::Query columns(transaction);
    columns.execute(QStringLiteral("select TBL_ID, TS_CELL, TS_ID, TS_NAME, TS_SCALE, TS_SIZE, TS_TYPE\n"
                                   "from tbl_struct\n"
                                   "where tbl_id=:tbl_id\n"
                                   "order by ts_cell"),
                    {{QStringLiteral("tbl_id"), tableId}});
    QList<int> cells;
    QHash<QString, QString> captions;
    while (columns.next()) {
        // A NULL TS_CELL has no TBL_<c> column, so the row gets neither a caption nor a place in
        // the statement.
        if (columns.isNull(1))
            continue;  // a column without its sheet column has no database column
        const int cell = columns.value(1).toInt();
        const QString name = QStringLiteral("TBL_") + QString::number(cell);
        QString caption = columns.value(3).toString().trimmed();
        // Keys use the upper-case TBL_<c> form of the selected t.tbl_<c>. A TS_NAME that is blank
        // after trimming falls back to the name, e.g. "TBL_5".
        captions.insert(name, caption.isEmpty() ? name : caption);
        cells.append(cell);
    }
    db::Query rows(transaction);
    // Executed without a parameter map, because every value is already in the text.
    rows.execute(TableCubeSql(tableId, reportId, periodId, cells));
    return TPivotData::FromQuery(rows, captions);
}

QVector<TCubeTable> CubeTables(db::Transaction& transaction, qint64 reportId)
{
    db::Query query(transaction);
    query.execute(QStringLiteral("select tbl_id, tbl_name, sheet_name\n"
                                 "from tables\n"
                                 "where generated=1 and tbl_active = 1 and report_id=:report_id\n"
                                 "order by tbl_name"),
                  {{QStringLiteral("report_id"), reportId}});
    QVector<TCubeTable> tables;
    while (query.next())
        tables.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString()});
    return tables;
}

TTableCubeSession::TTableCubeSession(db::Transaction& transaction)
    : TCubeSession(transaction, TSavedInquiries::Kind::UserTable)
{
}

TPivotData TTableCubeSession::LoadRows(db::Transaction& transaction)
{
    // The session's owner id is used as the table id, together with its report and period.
    return LoadTableCube(transaction, OwnerId(), ReportId(), PeriodId());
}

} // namespace nolt
