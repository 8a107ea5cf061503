/*
 * Creates the demo database file, opens a connection with the demo credentials, and fills it in
 * one transaction. The rows are one per division, one period, and one column-inquiry row for the
 * first sheet.
 */
#include "demo/demodatabase.h"

#include "db/connection.h"
#include "db/generator.h"
#include "db/query.h"
#include "db/transaction.h"
#include "schema/createdatabase.h"
#include "spreadsheet/celladdress.h"

namespace nolt::demo {

void CreateDemoDatabase(const QString& path, const DemoReport& report, const QString& templatePath)
{
    CreateDatabase(path, kDemoUser, kDemoPassword);
    db::ConnectionParams params;
    params.database = path;
    params.user = kDemoUser;
    params.password = kDemoPassword;
    db::Connection connection;
    connection.open(params);
    // With Rollback as the default action, an exception from any insert makes the destructor roll
    // back, so the file keeps none of these rows; only the commit at the end keeps them.
    db::Transaction transaction(connection, db::TransactionKind::Snapshot, db::DefaultAction::Rollback);

    db::Query division(transaction);
    // The statement is prepared once and run per division with rebound parameters; every division
    // gets the same fixed description.
    division.prepare(QStringLiteral("insert into DIVISIONS (DIV_SHIF, DIV_NAME, DIV_LONG_NAME, DIV_DESC) "
                                    "values (:shif, :name, :long_name, :description)"));
    for (const DemoDivision& d : report.divisions) {
        division.setParam(QStringLiteral("shif"), d.code);
        division.setParam(QStringLiteral("name"), d.name);
        division.setParam(QStringLiteral("long_name"), d.longName);
        division.setParam(QStringLiteral("description"), QStringLiteral("Регионален търговски клон"));
        division.execute();
    }

    db::Query period(transaction);
    // The period key comes from the GEN_PERIOD_ID generator, read within this same transaction.
    period.execute(QStringLiteral("insert into PERIODS (PERIOD_ID, PERIOD_NAME, PERIOD_DESC, PERIOD_BEGIN, PERIOD_END) "
                                  "values (:id, :name, :description, :begin_date, :end_date)"),
                   {{QStringLiteral("id"), db::Generator::next(transaction, QStringLiteral("GEN_PERIOD_ID"))},
                    {QStringLiteral("name"), report.periodName},
                    {QStringLiteral("description"), report.periodDescription},
                    {QStringLiteral("begin_date"), report.periodBegin},
                    {QStringLiteral("end_date"), report.periodEnd}});

    // This requires at least one sheet, and that sheet must have at least one column, because
    // first() is called on both lists.
    const DemoSheet& first = report.sheets.first();
    db::Query inquiry(transaction);
    // SHEET_SPR is written as null. start_col is maxColumn()+2, which leaves one empty column
    // after the template's last one: for a last column of 5, the divisions start at column 7.
    inquiry.execute(QStringLiteral("insert into PARALLELCOL (ID, SPR_NAME, SHEET_NAME, SHEET_SPR, COPY_COL, START_COL, "
                                   "DIV_ROW, DIV_SHIF_ROW, FILE_NAME) values (:id, :name, :sheet, null, :copy_col, "
                                   ":start_col, :div_row, :shif_row, :file_name)"),
                    {{QStringLiteral("id"), db::Generator::next(transaction, QStringLiteral("GEN_PARALLELCOL_ID"))},
                     {QStringLiteral("name"), kDemoColumnInquiry},
                     {QStringLiteral("sheet"), first.name},
                     {QStringLiteral("copy_col"), ColumnLetters(first.columns.first().column)},
                     {QStringLiteral("start_col"), ColumnLetters(first.maxColumn() + 2)},
                     {QStringLiteral("div_row"), DemoSheet::kDivisionRow},
                     {QStringLiteral("shif_row"), DemoSheet::kHeaderRow},
                     {QStringLiteral("file_name"), templatePath}});
    transaction.commit();
}

} // namespace nolt::demo
