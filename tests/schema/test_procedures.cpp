// The stored procedures of a new database: find-or-create for the import,
// file and period records, the user-table listings and the bulk deletes.
#include "sampledata.h"

#include "db/dberror.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/storedproc.h"
#include "db/transaction.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Binds every map entry as a named parameter, runs the procedure and reads back one output by
// name; inputs are matched by name, so the key order of the map does not matter.
QVariant call(db::Transaction &tr, const QString &proc, const QVariantMap &inputs, const QString &output)
{
    db::StoredProc p(tr, proc);
    for (auto it = inputs.begin(); it != inputs.end(); ++it)
        p.setParam(it.key(), it.value());
    // The output exists only after execute, so value must not be read before it.
    p.execute();
    return p.value(output);
}

// Builds a complete PROC_SHEET input set for one report in which only NEW_SHEET and SHEET_DESC
// vary between calls; the dynamic-area fields are fixed at 5, 20, "Shif", 1 and 2, which the reuse
// test later reads back.
QVariantMap sheetInputs(qint64 report, int newSheet, const QVariant &desc)
{
    return {{"SHEET_NAME", "Лист 1"}, {"NEW_SHEET", newSheet}, {"SHEET_XLS_NAME", "Sheet1"},
            {"SHEET_DESC", desc},     {"SHEET_SHIF", "L1"},    {"DINFROM", 5},
            {"DINTO", 20},            {"DINKEY", "Shif"},      {"DINSTEP", 1},
            {"DINCOLUMN", 2},         {"REPORT_ID", report}};
}

// Runs a query in the given transaction and returns all rows, each as its column values in select
// order; an empty list means no rows.
QList<QVariantList> rows(db::Transaction &tr, const QString &sql, const QVariantMap &params)
{
    db::Query q(tr);
    q.execute(sql, params);
    return q.fetchAll();
}

} // namespace

// PROC_ADD_PERIOD returns the existing PID when the name is already stored and draws a new one
// otherwise, so three calls with two distinct names must leave exactly two PERIODS rows in the
// fresh database.
TEST(SchemaProcedures, AddPeriodFindsOrCreatesByName)
{
    TestDatabase db;
    db::Transaction tr(db.connection());
    // PROC_ADD_PERIOD is selectable, so its output is read as the PID column of a select rather
    // than through StoredProc.
    const auto pid = [&](const QString &name) {
        return db::Scalar::integer(tr, "select PID from proc_add_period(:period_name)",
                                   {{"period_name", name}});
    };
    const qint64 first = pid("Януари 2024");
    EXPECT_EQ(pid("Януари 2024"), first);
    EXPECT_NE(pid("Февруари 2024"), first);
    EXPECT_EQ(rowCount(tr, "PERIODS"), 2);
    // A period created by name gets only its name: the description and begin columns stay null.
    EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from PERIODS where PERIOD_ID = :id "
                                      "and PERIOD_DESC is null and PERIOD_BEGIN is null",
                                  {{"id", first}}),
              1);
}

// PROC_SHEET reuses a sheet only when NEW_SHEET is 0 and the name, code and description all equal
// a stored sheet's; NEW_SHEET 1 inserts even when an identical sheet exists.
TEST(SchemaProcedures, SheetIsReusedOnlyWhenAskedAndFullyMatched)
{
    TestDatabase db;
    db::Transaction tr(db.connection());
    const qint64 report = addSampleReport(tr, "R").report;
    const auto sheet = [&](const QVariantMap &in) { return call(tr, "PROC_SHEET", in, "SHEET_ID").toLongLong(); };

    // The first call has NEW_SHEET 1 and inserts; the call after it with NEW_SHEET 0 and equal
    // inputs must return this same id.
    const qint64 first = sheet(sheetInputs(report, 1, "опис"));
    EXPECT_EQ(sheet(sheetInputs(report, 0, "опис")), first);
    EXPECT_NE(sheet(sheetInputs(report, 1, "опис")), first);      // NEW_SHEET 1: always new
    // Two calls with a null description must give two different ids.
    const qint64 noDesc = sheet(sheetInputs(report, 0, QVariant()));
    EXPECT_NE(sheet(sheetInputs(report, 0, QVariant())), noDesc);  // NULL never matches

    // A matched sheet keeps its dynamic-area settings.
    QVariantMap changed = sheetInputs(report, 0, "опис");
    // DINFROM and DINKEY differ from the stored sheet, yet the call still matches: the
    // dynamic-area fields are not part of the comparison.
    changed["DINFROM"] = 99;
    changed["DINKEY"] = "Name";
    // By this point two sheets carry the same data, and the test expects the earlier one back.
    EXPECT_EQ(sheet(changed), first);
    db::Query q(tr);
    q.execute("select DIN_FROM, DIN_TO, DIN_KEY, DIN_STEP, DIN_COLUMN, REPORT_ID from SHEETS "
              "where SHEET_ID = :id",
              {{"id", first}});
    ASSERT_TRUE(q.next());
    // The stored settings are still 5, 20, "Shif", 1 and 2, so a matched sheet is returned without
    // being updated from the new inputs.
    EXPECT_EQ(q.value(0).toInt(), 5);
    EXPECT_EQ(q.value(1).toInt(), 20);
    EXPECT_EQ(q.value(2).toString(), "Shif");
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toInt(), 2);
    EXPECT_EQ(q.value(5).toLongLong(), report);
}

// PROC_VID, PROC_COLUMNS and PROC_REPORT each look up the sample's row first and insert only when
// nothing matches.
TEST(SchemaProcedures, RowKindAndColumnAreFoundOrCreated)
{
    TestDatabase db;
    db::Transaction tr(db.connection());
    const SampleReport r = addSampleReport(tr, "R");
    QVariantMap vid{{"VID_SHIF", "01"},      {"VID_NAME", "Вид"}, {"VID_DESC", "d"},
                    {"DIN_ADDRESS", "$Z$9"}, {"DIN_KEY", "K"},    {"SHEET_ID", r.sheet}};
    // Code "01" finds the sample's row kind, and its DIN_ADDRESS stays null although "$Z$9" was
    // passed: a found row is not updated.
    EXPECT_EQ(call(tr, "PROC_VID", vid, "VID_ID").toLongLong(), r.vid);
    EXPECT_TRUE(db::Scalar::value(tr, "select DIN_ADDRESS from VID where VID_ID = :id", {{"id", r.vid}})
                    .isNull());
    // With code "02" nothing matches, so a new row is inserted that takes DIN_ADDRESS from the
    // inputs and has no parent.
    vid["VID_SHIF"] = "02";
    const qint64 second = call(tr, "PROC_VID", vid, "VID_ID").toLongLong();
    EXPECT_NE(second, r.vid);
    EXPECT_EQ(db::Scalar::value(tr, "select DIN_ADDRESS from VID where VID_ID = :id "
                                    "and PARENT_ID is null",
                                {{"id", second}})
                  .toString(),
              "$Z$9");

    QVariantMap col{{"COLUMN_SHIF", "1"}, {"COLUMN_NAME", "Колона"}, {"COLUMN_DESC", "d"},
                    {"SHEET_ID", r.sheet}};
    EXPECT_EQ(call(tr, "PROC_COLUMNS", col, "COLUMN_ID").toLongLong(), r.column);
    // Changing only COLUMN_NAME gives a new id, so the name is part of the column match; COLUMNS
    // goes from the sample's one row to two.
    col["COLUMN_NAME"] = "Друга";
    EXPECT_NE(call(tr, "PROC_COLUMNS", col, "COLUMN_ID").toLongLong(), r.column);
    EXPECT_EQ(rowCount(tr, "COLUMNS"), 2);

    // The sample report is named "R", so this name finds it while "Нов" creates a second report.
    EXPECT_EQ(call(tr, "PROC_REPORT", {{"REPORT_NAME", "R"}, {"REPORT_DESC", "x"}}, "REPORT_ID")
                  .toLongLong(),
              r.report);
    EXPECT_NE(call(tr, "PROC_REPORT", {{"REPORT_NAME", "Нов"}, {"REPORT_DESC", "x"}}, "REPORT_ID")
                  .toLongLong(),
              r.report);
}

// Two users at once: a transaction whose snapshot began before another one
// committed the same name does not see that row in its look-up; the insert
// then meets the unique key, and the procedure returns the committed row.
TEST(SchemaProcedures, FindOrCreateByNameTakesTheRowAnotherTransactionCommitted)
{
    TestDatabase db;
    // A second connection, so that the late transaction and the one that commits first run in
    // separate attachments.
    db::Connection other;
    other.open(db.params());
    struct Case {
        const char *select;
        const char *table;
    };
    // One selectable and one executable procedure; both take the name as :name and return the key
    // as their first column.
    const Case cases[] = {
        {"select PID from PROC_ADD_PERIOD(:name)", "PERIODS"},
        {"execute procedure PROC_REPORT(:name, 'описание')", "REPORT"},
    };
    for (const Case &c : cases) {
        for (db::TransactionKind kind : {db::TransactionKind::Snapshot, db::TransactionKind::ReadCommitted}) {
            SCOPED_TRACE(std::string(c.table) + (kind == db::TransactionKind::Snapshot ? " snapshot" : " read committed"));
            // The database is shared by all four iterations, so the name carries the transaction
            // kind to stay new in each one.
            const QString name = QStringLiteral("2026-Q4 %1").arg(int(kind));
            // Rollback as the default action ends this transaction cleanly if an assertion stops
            // the iteration early.
            db::Transaction late(other, kind, db::DefaultAction::Rollback);
            late.start();
            // The count itself is discarded; reading the table starts the late transaction's view
            // before the other transaction commits.
            db::Scalar::integer(late, QStringLiteral("select count(*) from %1").arg(c.table));   // snapshot taken

            db::Transaction first(db.connection());
            const qint64 id = db::Scalar::integer(first, c.select, {{"name", name}});
            first.commit();

            // Under read committed the look-up may already see the committed row; under either
            // kind the late call must return the same key.
            EXPECT_EQ(db::Scalar::integer(late, c.select, {{"name", name}}), id);
            late.commit();
            db::Transaction check(db.connection());
            // A new transaction counts the rows with that name: exactly one means the late call
            // left no second row behind.
            EXPECT_EQ(db::Scalar::integer(check, QStringLiteral("select count(*) from %1").arg(c.table)
                                                     + (c.table == QLatin1String("REPORT") ? " where REPORT_NAME = :name"
                                                                                           : " where PERIOD_NAME = :name"),
                                          {{"name", name}}),
                      1);
        }
    }
}

// PROC_DATA_CELLS_CHECK only looks up a cell: it returns the key of a match and null when nothing
// matches.
TEST(SchemaProcedures, DataCellCheckLooksUpAndNeverInserts)
{
    TestDatabase db;
    db::Transaction tr(db.connection());
    const SampleReport r = addSampleReport(tr, "R");
    QVariantMap in{{"CELL_SHIF", "c"},   {"CELL_NAME", "клетка"},    {"CELL_ADDRESS", "$C$3"},
                   {"VID_ID", r.vid},    {"COLUMN_ID", r.column},    {"SHEET_ID", r.sheet}};
    // These ids and the address "$C$3" are those of the sample's own cell.
    EXPECT_EQ(call(tr, "PROC_DATA_CELLS_CHECK", in, "CELL_ID").toLongLong(), r.cell);
    in["CELL_NAME"] = "преименувана";  // a renamed cell is still the same cell
    EXPECT_EQ(call(tr, "PROC_DATA_CELLS_CHECK", in, "CELL_ID").toLongLong(), r.cell);
    in["CELL_ADDRESS"] = "$C$4";
    // Another address finds no cell, so the result is null, and the row count below shows nothing
    // was inserted.
    EXPECT_TRUE(call(tr, "PROC_DATA_CELLS_CHECK", in, "CELL_ID").isNull());
    EXPECT_EQ(rowCount(tr, "DATA_CELLS"), 1);
}

// PROC_FILES inserts on every call: identical inputs still give two new keys, and neither equals
// the sample's file.
TEST(SchemaProcedures, FilesGetsANewKeyPerCall)
{
    TestDatabase db;
    db::Transaction tr(db.connection());
    const SampleReport r = addSampleReport(tr, "R");
    const QVariantMap in{{"DIV_ID", r.division}, {"REPORT_ID", r.report}, {"PERIOD_ID", r.period},
                         {"FILE_NAME", "поделение 01.xls"}};
    const qint64 a = call(tr, "PROC_FILES", in, "FILE_ID").toLongLong();
    const qint64 b = call(tr, "PROC_FILES", in, "FILE_ID").toLongLong();
    EXPECT_NE(a, b);
    EXPECT_NE(a, r.file);
    EXPECT_EQ(db::Scalar::value(tr, "select FILE_NAME from FILES where FILE_ID = :id", {{"id", b}})
                  .toString(),
              "поделение 01.xls");
}

TEST(SchemaProcedures, UserTableListingsFollowTheTableRows)
{
    TestDatabase db;
    // Creates the user table TBL_1, which the listings below read.
    createUserTable(db.connection(), 1);
    db::Transaction tr(db.connection());
    const SampleReport a = addSampleReport(tr, "A");
    const SampleReport b = addSampleReport(tr, "B");

    const QString divs = "select * from PROC_GET_DIV_FROM_FILE(:TABLE_NAME)";
    const QString periods = "select * from PROC_GET_PERIOD_FROM_FILE(:TBL_NAME,:DIV_ID)";
    // The sample files exist, yet both listings stay empty while TBL_1 has no rows: a division or
    // period is listed only through rows of the named table.
    EXPECT_TRUE(rows(tr, divs, {{"TABLE_NAME", "TBL_1"}}).isEmpty());
    EXPECT_TRUE(rows(tr, periods, {{"TBL_NAME", "TBL_1"}, {"DIV_ID", a.division}}).isEmpty());

    db::Query q(tr);
    // Two rows for the same file, to show that the listing gives one row per division rather than
    // one per table row.
    q.execute("insert into TBL_1 (FILE_ID, TBL_3) values (:f, 'ред')", {{"f", a.file}});
    q.execute("insert into TBL_1 (FILE_ID, TBL_3) values (:f, 'ред 2')", {{"f", a.file}});

    // The name is passed in lower case here and still accepted.
    const QList<QVariantList> divRows = rows(tr, divs, {{"TABLE_NAME", "tbl_1"}});
    ASSERT_EQ(divRows.size(), 1);
    // Columns are the division key, its code and its long name.
    EXPECT_EQ(divRows[0][0].toLongLong(), a.division);
    EXPECT_EQ(divRows[0][1].toString(), "A");
    EXPECT_EQ(divRows[0][2].toString(), "Поделение A");

    const QList<QVariantList> periodRows = rows(tr, periods, {{"TBL_NAME", "TBL_1"}, {"DIV_ID", a.division}});
    ASSERT_EQ(periodRows.size(), 1);
    // Columns are the period key, its name and the file key; the two table rows of one file give a
    // single row.
    EXPECT_EQ(periodRows[0][0].toLongLong(), a.period);
    EXPECT_EQ(periodRows[0][1].toString(), "Период A");
    EXPECT_EQ(periodRows[0][2].toLongLong(), a.file);
    // Division B has a file but no rows in TBL_1, so its listing is empty.
    EXPECT_TRUE(rows(tr, periods, {{"TBL_NAME", "TBL_1"}, {"DIV_ID", b.division}}).isEmpty());
}

// The table name reaches the dynamic SQL only when it is the catalogue's own
// name of a generated TBL_<n> table; anything else is refused.
TEST(SchemaProcedures, UserTableListingsRefuseOtherNames)
{
    TestDatabase db;
    createUserTable(db.connection(), 1);
    db::Transaction tr(db.connection());
    const SampleReport r = addSampleReport(tr, "A");
    db::Query q(tr);
    // One row in TBL_1, so a listing that did run would return something instead of failing.
    q.execute("insert into TBL_1 (FILE_ID, TBL_3) values (:f, 'ред')", {{"f", r.file}});

    // The empty name, a table that does not exist, other catalogue objects, and forms that would
    // change the statement's text if pasted into it.
    const char *names[] = {
        "",
        "TBL_2",                                      // not created
        "REPORT",                                     // a table of the schema
        "DATA_VIEW",                                  // a view
        "RDB$RELATIONS",                              // a system table
        "\"TBL_1\"",                                  // quoted
        "TBL_1 T",                                    // an alias
        "TBL_1; delete from FILES",                   // a second statement
        "TBL_1 T ON 1=1) OR (1=1",                    // rewriting the condition
        "TBL_1' --",                                  // a quote
        "TBL_1 union select DIV_ID, DIV_SHIF, DIV_LONG_NAME from DIVISIONS",
    };
    for (const char *name : names) {
        SCOPED_TRACE(name);
        // The division listing is checked for its own error text; the period listing below only
        // has to raise a database error.
        try {
            rows(tr, "select * from PROC_GET_DIV_FROM_FILE(:TABLE_NAME)", {{"TABLE_NAME", QString(name)}});
            ADD_FAILURE() << "PROC_GET_DIV_FROM_FILE accepted the name";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.text().contains("Няма потребителска таблица")) << e.text().toStdString();
        }
        EXPECT_THROW(rows(tr, "select * from PROC_GET_PERIOD_FROM_FILE(:TBL_NAME,:DIV_ID)",
                          {{"TBL_NAME", QString(name)}, {"DIV_ID", r.division}}),
                     db::DbError);
    }
    // FILES and TBL_1 still hold one row each, so none of the names made the database carry out a
    // statement of its own.
    EXPECT_EQ(rowCount(tr, "FILES"), 1);
    EXPECT_EQ(rowCount(tr, "TBL_1"), 1);
}

// The bulk deletes: each removes exactly its share and leaves no row that
// refers to a removed one.
TEST(SchemaProcedures, DeletesRemoveTheirShareAndLeaveNoDanglingRows)
{
    // Row counts of the nine tables that the bulk deletes touch or must leave alone.
    struct Counts
    {
        qint64 reports, sheets, cells, files, values, tableRows, divisions, periods, inquiries;
    };
    const auto counts = [](db::Transaction &tr) {
        return Counts{rowCount(tr, "REPORT"),  rowCount(tr, "SHEETS"),    rowCount(tr, "DATA_CELLS"),
                      rowCount(tr, "FILES"),   rowCount(tr, "CELL_DATA"), rowCount(tr, "TBL_1"),
                      rowCount(tr, "DIVISIONS"), rowCount(tr, "PERIODS"), rowCount(tr, "B3_SPR")};
    };
    struct Case
    {
        const char *procedure;
        bool withReport;
        Counts expected;  // after the delete, starting from two sample reports
    };
    // Two samples give two rows per table; DELETE_REPORT on A keeps one of each of A's kinds but
    // both divisions and periods, DELETE_REPORT_DATA keeps A's report structure and drops only its
    // file, value and table row, and DELETE_VALUES takes no report and clears files, values and
    // table rows of both.
    const Case cases[] = {
        // report, sheets, cells, files, values, table rows, divisions, periods, inquiries
        {"DELETE_REPORT", true, {1, 1, 1, 1, 1, 1, 2, 2, 1}},
        {"DELETE_REPORT_DATA", true, {2, 2, 2, 1, 1, 1, 2, 2, 2}},
        {"DELETE_VALUES", false, {2, 2, 2, 0, 0, 0, 2, 2, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure);
        // A new database for each case, so that every delete starts from the same two samples.
        TestDatabase db;
        createUserTable(db.connection(), 1);
        db::Transaction tr(db.connection());
        const SampleReport a = addSampleReport(tr, "A");
        const SampleReport b = addSampleReport(tr, "B");
        db::Query q(tr);
        // One TBL_1 row per file, so the table-row count starts at two.
        q.execute("insert into TBL_1 (FILE_ID, TBL_3) values (:f, 'a')", {{"f", a.file}});
        q.execute("insert into TBL_1 (FILE_ID, TBL_3) values (:f, 'b')", {{"f", b.file}});

        db::StoredProc proc(tr, c.procedure);
        // DELETE_VALUES takes no input, so only the report-scoped deletes get REPORT_ID.
        if (c.withReport)
            proc.setParam("REPORT_ID", a.report);
        proc.execute();
        tr.commit();

        const Counts got = counts(tr);
        EXPECT_EQ(got.reports, c.expected.reports);
        EXPECT_EQ(got.sheets, c.expected.sheets);
        EXPECT_EQ(got.cells, c.expected.cells);
        EXPECT_EQ(got.files, c.expected.files);
        EXPECT_EQ(got.values, c.expected.values);
        EXPECT_EQ(got.tableRows, c.expected.tableRows);
        EXPECT_EQ(got.divisions, c.expected.divisions);
        EXPECT_EQ(got.periods, c.expected.periods);
        EXPECT_EQ(got.inquiries, c.expected.inquiries);
        // The list passes the same table number that createUserTable used, so TBL_1 rows are
        // checked for keys that point at nothing as well.
        EXPECT_EQ(danglingRows(tr, {1}), 0);
        if (c.withReport) {
            // What is left is report B's.
            EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from FILES where REPORT_ID = :r",
                                          {{"r", b.report}}),
                      1);
            EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from DATA_CELLS where SHEET_ID = :s",
                                          {{"s", b.sheet}}),
                      1);
        }
    }
}
