/*
 * Builds the report cube's rows: one fixed SQL statement joins each stored cell value with its
 * file, row kind, column, division and data cell for one report, period and sheet. A caption map
 * gives the result's fields their user-facing names. LoadReportCube binds the key's three ids to
 * that statement, runs it in the caller's transaction, and passes the query and the captions to
 * TPivotData::FromQuery.
 */
#include "analysis/reportcube.h"

#include "db/query.h"

#include <QStringList>

namespace nolt {

QString ReportCubeSql()
{
    // Built once, on the first call, and shared by later calls. The joins are inner joins written
    // in the where clause, so a value whose file, data cell, row kind, column or division row is
    // missing is left out. The three "||" columns join code and name with one space: code "01" and
    // name "X" give "01 X". Under standard SQL, a NULL in either part makes the combined column
    // NULL.
    static const QStringList lines{
        QStringLiteral("select f.file_name,"),
        QStringLiteral("v.vid_shif,"),
        QStringLiteral("v.vid_name,"),
        QStringLiteral("v.vid_shif || ' ' || v.vid_name vid_shif_name,"),
        QStringLiteral("col.column_shif,"),
        QStringLiteral("col.column_name,"),
        QStringLiteral("col.column_shif || ' ' || col.column_name col_shif_name,"),
        QStringLiteral("dv.div_shif,"),
        QStringLiteral("dv.div_long_name,"),
        QStringLiteral("dv.div_shif || ' ' || dv.div_long_name div_shif_name,"),
        QStringLiteral("d.cell_shif,"),
        QStringLiteral("d.cell_name,"),
        QStringLiteral("d.cell_shif || ' ' || d.cell_name cell_shif_name,"),
        QStringLiteral("d.cell_address,"),
        QStringLiteral("d.cell_desc,"),
        QStringLiteral("c.cell_value"),
        QStringLiteral("from cell_data c,data_cells d, files f , vid v , columns col , divisions dv"),
        QStringLiteral("where c.file_id=f.file_id"),
        QStringLiteral("and c.datacell_id=d.cell_id"),
        QStringLiteral("and d.vid_id=v.vid_id"),
        QStringLiteral("and d.column_id=col.column_id"),
        QStringLiteral("and f.div_id=dv.div_id"),
        QStringLiteral("and f.report_id=:report_id"),
        QStringLiteral("and f.period_id=:period_id"),
        QStringLiteral("and d.sheet_id=:sheet_id"),
    };
    // Only :report_id, :period_id and :sheet_id are left open; LoadReportCube binds them by name.
    return lines.join(QLatin1Char('\n'));
}

const QHash<QString, QString>& ReportCubeCaptions()
{
    // One entry for each of the 16 names and aliases in the select list, in upper case. A field
    // with no entry here gets no caption from this map.
    static const QHash<QString, QString> captions{
        {QStringLiteral("FILE_NAME"), QStringLiteral("Файл")},
        {QStringLiteral("VID_SHIF"), QStringLiteral("Вид - Шифър")},
        {QStringLiteral("VID_NAME"), QStringLiteral("Вид - Наименование")},
        {QStringLiteral("VID_SHIF_NAME"), QStringLiteral("Вид")},
        {QStringLiteral("COLUMN_SHIF"), QStringLiteral("Колона - Шифър")},
        {QStringLiteral("COLUMN_NAME"), QStringLiteral("Колона - Наименование")},
        {QStringLiteral("COL_SHIF_NAME"), QStringLiteral("Колона")},
        {QStringLiteral("DIV_SHIF"), QStringLiteral("Поделение - Шифър")},
        {QStringLiteral("DIV_LONG_NAME"), QStringLiteral("Поделение - Наименование")},
        {QStringLiteral("DIV_SHIF_NAME"), QStringLiteral("Поделение")},
        {QStringLiteral("CELL_SHIF"), QStringLiteral("Клетка - Шифър")},
        {QStringLiteral("CELL_NAME"), QStringLiteral("Клетка - Наименование")},
        {QStringLiteral("CELL_SHIF_NAME"), QStringLiteral("Клетка")},
        {QStringLiteral("CELL_ADDRESS"), QStringLiteral("Клетка - Адрес")},
        {QStringLiteral("CELL_DESC"), QStringLiteral("Клетка - Описание")},
        {QStringLiteral("CELL_VALUE"), QStringLiteral("Стойност")},
    };
    return captions;
}

TPivotData LoadReportCube(db::Transaction& transaction, const TReportCubeKey& key)
{
    db::Query query(transaction);
    // The parameter names are given without the colon and match the statement's three
    // placeholders.
    query.execute(ReportCubeSql(), {{QStringLiteral("report_id"), key.reportId},
                                    {QStringLiteral("period_id"), key.periodId},
                                    {QStringLiteral("sheet_id"), key.sheetId}});
    return TPivotData::FromQuery(query, ReportCubeCaptions());
}

} // namespace nolt
