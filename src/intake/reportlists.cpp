/*
 * Two loaders read a report's sheets and its tables from the database into the row structs of the
 * intake lists. Each runs one query on the given transaction, then copies the named columns of
 * every result row into a fresh struct. The structs are appended in the order the query returns
 * them.
 */
#include "intake/reportlists.h"

#include "db/query.h"

namespace nolt {

QVector<TSheetRow> LoadIntakeSheets(db::Transaction& transaction, qint64 reportId)
{
    db::Query query(transaction);
    // The join with data_cells together with distinct keeps only sheets that own at least one data
    // cell, each listed once however many cells join to it. A sheet without data cells is left
    // out.
    query.execute(QStringLiteral("select distinct s.* from sheets s, data_cells d "
                                 "where s.report_id=:report_id and s.sheet_id=d.sheet_id "
                                 "order by s.sheet_id"),
                  {{QStringLiteral("report_id"), reportId}});
    QVector<TSheetRow> sheets;
    while (query.next()) {
        // Only the fields below are filled; any other field of TSheetRow keeps its default.
        TSheetRow row;
        // QVariant's toLongLong and toInt give 0 for a NULL column, and toString gives the empty
        // text, so a NULL DIN_FROM reads as 0 and a NULL DIN_KEY as "".
        row.id = query.value(QStringLiteral("SHEET_ID")).toLongLong();
        row.xlsName = query.value(QStringLiteral("SHEET_XLS_NAME")).toString();
        row.dinFrom = query.value(QStringLiteral("DIN_FROM")).toInt();
        row.dinTo = query.value(QStringLiteral("DIN_TO")).toInt();
        row.dinStep = query.value(QStringLiteral("DIN_STEP")).toInt();
        row.dinColumn = query.value(QStringLiteral("DIN_COLUMN")).toInt();
        row.dinKey = query.value(QStringLiteral("DIN_KEY")).toString();
        sheets.append(row);
    }
    return sheets;
}

QVector<TTableRow> LoadIntakeTables(db::Transaction& transaction, qint64 reportId)
{
    db::Query query(transaction);
    // The report id is a number: the only value built into the text.
    query.execute(QStringLiteral("select * from tables where generated=1 and tbl_active=1 and report_id=")
                  + QString::number(reportId) + QStringLiteral(" order by tbl_id"));
    QVector<TTableRow> tables;
    // Only rows with generated=1 and tbl_active=1 come back, in TBL_ID order.
    while (query.next()) {
        TTableRow row;
        row.tblId = query.value(QStringLiteral("TBL_ID")).toLongLong();
        row.tblName = query.value(QStringLiteral("TBL_NAME")).toString();
        row.critCell = query.value(QStringLiteral("CRIT_CELL")).toInt();
        row.critExp = query.value(QStringLiteral("CRIT_EXP")).toString();
        row.sheetName = query.value(QStringLiteral("SHEET_NAME")).toString();
        // TBL_BEGIN and TBL_END are kept as 64-bit values; LoadTableRows raises the start to at
        // least 1 and caps the end at the int range.
        row.tblBegin = query.value(QStringLiteral("TBL_BEGIN")).toLongLong();
        row.tblEnd = query.value(QStringLiteral("TBL_END")).toLongLong();
        tables.append(row);
    }
    return tables;
}

} // namespace nolt
