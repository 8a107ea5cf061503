// The tables of a new database: keys filled by triggers, generator names,
// NUMERIC rounding, WIN1251 text, column letters and the cascading deletes.
#include "sampledata.h"

#include "db/dberror.h"
#include "db/generator.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// The test below expects this to equal the largest key drawn, so it must return the generator's
// value without drawing a new one.
qint64 currentValue(db::Transaction &tr, const QString &generator)
{
    return db::Generator::current(tr, generator);
}

} // namespace

// Inserts that leave the key out (or give NULL for it) get the next value
// of the table's generator.
TEST(SchemaTables, KeylessInsertsGetKeysFromTheirGenerators)
{
    TestDatabase db;
    db::Transaction tr(db.connection());
    const SampleReport r = addSampleReport(tr, "R");

    struct Case
    {
        const char *insert;
        const char *table;
        const char *key;
        const char *generator;  // empty: the table's own, unnamed generator
    };
    // The first two inserts name their columns; the last two give a positional NULL for the key,
    // which must be replaced the same way as a key left out.
    const Case cases[] = {
        {"insert into DATA_CELLS (CELL_ADDRESS, VID_ID, COLUMN_ID, SHEET_ID) "
         "values ('$D$4', :vid, :col, :sheet)",
         "DATA_CELLS", "CELL_ID", "GEN_DATA_CELLS_ID"},
        {"insert into B3_SUMMARY (B3_SUMMARY_SHIF, B3_SUMMARY_TEXT, B3_SUMMARY_B3_KEY, SHEET_ID) "
         "values ('s', 't', '$D$4', (select max(SHEET_ID) from B3_SHEETS))",
         "B3_SUMMARY", "B3_SUMMARY_ID", "GEN_B3_SUMMARY_ID"},
        {"INSERT INTO INF_CELLS VALUES(NULL, 'i', 'n', 'd', '$E$5', :vid, :col, :sheet)",
         "INF_CELLS", "CELL_ID", ""},
        {"INSERT INTO CHECK_CELLS VALUES(NULL, 'k', 'n', 'd', '$E$5', NULL, NULL, :sheet)",
         "CHECK_CELLS", "CELL_ID", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        db::Query q(tr, c.insert);
        // Parameter names come back in upper case, hence "VID" and "COL"; any other name gets the
        // sheet. The B3_SUMMARY insert has no parameters, so the loop does nothing for it.
        for (const QString &name : q.paramNames())
            q.setParam(name, name == "VID" ? r.vid : name == "COL" ? r.column : r.sheet);
        const qint64 before = rowCount(tr, c.table);
        q.execute();
        // Two inserts of the same row, so the two keys must come out different.
        q.execute();
        EXPECT_EQ(rowCount(tr, c.table), before + 2);
        const QString key = c.key;
        EXPECT_EQ(db::Scalar::integer(tr, QString("select count(*) from %1 where %2 is null")
                                              .arg(c.table, key)),
                  0);
        // As many distinct keys as rows means the trigger never handed out a key twice.
        EXPECT_EQ(db::Scalar::integer(tr, QString("select count(distinct %2) from %1").arg(c.table, key)),
                  before + 2);
        // An empty generator name skips the check, since there is no named generator to compare
        // with.
        if (*c.generator) {
            // The largest key equals the generator's current value, so the trigger drew its key
            // from that generator.
            EXPECT_EQ(db::Scalar::integer(tr, QString("select max(%2) from %1").arg(c.table, key)),
                      currentValue(tr, c.generator));
        }
    }
}

TEST(SchemaTables, DivisionKeyIsKeptWhenGivenAndDrawnWhenLeftOut)
{
    TestDatabase db;
    db::Transaction tr(db.connection());
    db::Query q(tr);

    // The intake's way: draw the key through the quoted name, then insert it.
    const qint64 drawn = db::Generator::next(tr, "\"GEN_DIV_ID\"");
    q.execute("insert into DIVISIONS(DIV_ID,FROM_INPUT_VALUES) values(:ID,1)", {{"ID", drawn}});
    // A given 1000 is kept as well, and it does not advance the generator.
    q.execute("insert into DIVISIONS(DIV_ID,FROM_INPUT_VALUES) values(:ID,1)", {{"ID", 1000}});
    q.execute("insert into DIVISIONS(DIV_SHIF, DIV_LONG_NAME) values('07', 'Седмо')");

    EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from DIVISIONS where DIV_ID in (:a, 1000)",
                                  {{"a", drawn}}),
              2);
    // If the drawn key is n, the row without a key gets n + 1: only the trigger drew a value after
    // the first insert.
    EXPECT_EQ(db::Scalar::integer(tr, "select DIV_ID from DIVISIONS where DIV_SHIF = '07'"),
              drawn + 1);
}

// Generators are created unquoted, so they are stored in upper case and the
// quoted form "GEN_DIV_ID" finds them; a lower-case quoted name does not.
TEST(SchemaTables, GeneratorsCarryTheirUpperCaseNames)
{
    TestDatabase db;
    db::Transaction tr(db.connection());
    const char *names[] = {"GEN_REPORT_ID",        "GEN_SHEET_ID",      "GEN_VID_ID",
                           "GEN_COLUMN_ID",        "GEN_DATA_CELLS_ID", "GEN_DIV_ID",
                           "GEN_PERIOD_ID",        "GEN_REGION_ID",     "GEN_TOWN_ID",
                           "GEN_CHECK_REPORT_ID",  "GEN_TABLE_ID",      "GEN_TBL_STRUCT_ID",
                           "GEN_TBL_SPR_ID",       "GEN_CUBE_SPR_DATA_ID", "GEN_FR_SPR_ID",
                           "GEN_PARALLELCOL_ID",   "GEN_B3_SPR",        "GEN_B3_SHEET_ID",
                           "GEN_B3_SUMMARY_ID"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        // An equality match on the stored upper-case name; exactly one hit per generator.
        EXPECT_EQ(db::Scalar::integer(tr,
                                      "select count(*) from RDB$GENERATORS "
                                      "where RDB$GENERATOR_NAME = :name",
                                      {{"name", QString(name)}}),
                  1);
    }
    // The first draw in a new database returns 1, so GEN_DIV_ID starts at zero.
    EXPECT_EQ(db::Scalar::integer(tr, "select gen_id(\"GEN_DIV_ID\", 1) from RDB$DATABASE"), 1);
    // The unquoted lower-case name is folded to upper case and reaches the same generator, which
    // now returns 2.
    EXPECT_EQ(db::Scalar::integer(tr, "select gen_id(gen_div_id, 1) from RDB$DATABASE"), 2);
    // A quoted lower-case name is taken as written and names no generator, so the statement fails.
    EXPECT_THROW(db::Scalar::integer(tr, "select gen_id(\"gen_div_id\", 1) from RDB$DATABASE"),
                 db::DbError);
}

// CELL_VALUE is NUMERIC(18,2): more decimals are rounded half away from zero,
// whether they come as SQL text or as a double parameter.
TEST(SchemaTables, CellValuesAreRoundedToTwoDecimals)
{
    TestDatabase db;
    db::Transaction tr(db.connection());
    const SampleReport r = addSampleReport(tr, "R");
    db::Query clear(tr);
    // Removes the sample's value, so the read below sees only the row each case stores.
    clear.execute("delete from CELL_DATA");

    struct Case
    {
        QVariant value;
        const char *stored;
    };
    // Worked cases: -1.235 becomes -1.24 (half away from zero), -0.004 becomes 0.00 without a
    // sign, and the double 1.005, which is not exact in binary, is still expected as 1.01.
    const Case cases[] = {
        {QString("1.236"), "1.24"}, {QString("1.234"), "1.23"},   {QString("-1.235"), "-1.24"},
        {QString("0.005"), "0.01"}, {1.005, "1.01"},              {2.675, "2.68"},
        {-0.004, "0.00"},           {123456789012.345, "123456789012.35"},
    };
    // Named parameters for the double cases; the file and cell stay the same for every case.
    db::Query insert(tr, "Insert Into cell_data(file_id,datacell_id,cell_value) "
                         "values (:pfile_id,:pdatacell_id,:pcell_value)");
    insert.setParam("pfile_id", r.file);
    insert.setParam("pdatacell_id", r.cell);
    db::Query read(tr, "select cell_value from cell_data");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        clear.execute("delete from CELL_DATA");
        // Text goes in as a literal so that the database does the rounding.
        if (c.value.typeId() == QMetaType::QString) {
            clear.execute(QString("insert into CELL_DATA values (%1, %2, %3)")
                              .arg(r.file)
                              .arg(r.cell)
                              .arg(c.value.toString()));
        } else {
            insert.setParam("pcell_value", c.value);
            insert.execute();
        }
        read.execute();
        ASSERT_TRUE(read.next());
        // The numeric is compared as text, which keeps the two decimals and the sign exactly.
        EXPECT_EQ(read.numeric(0).toString(), c.stored);
        // Closing the cursor lets the same query be executed again in the next case.
        read.close();
    }
}

TEST(SchemaTables, TextIsStoredInWin1251AndSheetNamesTakeFiftyCharacters)
{
    TestDatabase db;
    db::Transaction tr(db.connection());
    EXPECT_EQ(db::Scalar::value(tr, "select trim(RDB$CHARACTER_SET_NAME) from RDB$DATABASE").toString(),
              "WIN1251");
    EXPECT_EQ(db::Scalar::integer(tr,
                                  "select f.RDB$CHARACTER_SET_ID from RDB$RELATION_FIELDS r "
                                  "join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                  "where r.RDB$RELATION_NAME = 'SHEETS' "
                                  "and r.RDB$FIELD_NAME = 'SHEET_XLS_NAME'"),
              52);  // WIN1251

    const SampleReport r = addSampleReport(tr, "R");
    // 31 characters of text plus 19 give exactly 50, which the next line guards.
    const QString name = QString("Справка за приходите по месеци ") + QString(19, QChar(u'ж'));
    ASSERT_EQ(name.size(), 50);
    db::Query q(tr);
    q.execute("update SHEETS set SHEET_XLS_NAME = :n where SHEET_ID = :id", {{"n", name}, {"id", r.sheet}});
    EXPECT_EQ(db::Scalar::value(tr, "select SHEET_XLS_NAME from SHEETS where SHEET_ID = :id",
                                {{"id", r.sheet}})
                  .toString(),
              name);
    // 51 characters are refused, so the column holds at most 50 characters.
    EXPECT_THROW(q.execute("update SHEETS set SHEET_XLS_NAME = :n where SHEET_ID = :id",
                           {{"n", name + "ж"}, {"id", r.sheet}}),
                 db::DbError);
}

TEST(SchemaTables, ExHoldsTheColumnLettersUpToZZ)
{
    TestDatabase db;
    db::Transaction tr(db.connection());
    // 702 rows are the 26 single letters plus 26 × 26 two-letter pairs.
    EXPECT_EQ(rowCount(tr, "EX"), 702);
    // Worked values: 27 is the first pair "AA", 52 ends the A pairs at "AZ", 53 starts the B pairs
    // at "BA", and 702 is the last pair, "ZZ".
    const std::pair<int, const char *> letters[] = {{1, "A"},   {26, "Z"},   {27, "AA"},
                                                    {52, "AZ"}, {53, "BA"},  {702, "ZZ"}};
    for (const auto &[col, text] : letters)
        EXPECT_EQ(db::Scalar::value(tr, "select TEXT from EX where COL = :c", {{"c", col}}).toString(),
                  text);
}

// Each delete takes the rows that belong to the deleted one with it.
TEST(SchemaTables, DeletesCascadeToDependentRows)
{
    struct Case
    {
        const char *remove;      // deletes the parent; :id is the sample's key
        // A pointer to the SampleReport member whose key the delete statement takes.
        qint64 SampleReport::*id;
        const char *dependents;  // tables that must end up empty
    };
    // Each case deletes one parent and lists, comma-separated, the tables that must then be empty.
    const Case cases[] = {
        {"delete from DATA_CELLS where CELL_ID = :id", &SampleReport::cell, "CELL_DATA"},
        {"delete from SHEETS where SHEET_ID = :id", &SampleReport::sheet,
         "CUBE_SPR_DATA,VID,COLUMNS,DATA_CELLS,INF_CELLS,CHECK_CELLS,CELL_DATA"},
        {"delete from TABLES where REPORT_ID = :id", &SampleReport::report, "TBL_SPR,TBL_STRUCT"},
        {"delete from FILES where FILE_ID = :id", &SampleReport::file, "CELL_DATA,TBL_1"},
        {"delete from VID where VID_ID = :id", &SampleReport::vid, "DATA_CELLS,CELL_DATA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.remove);
        // A new database for each case, since every delete is applied to the same single sample.
        TestDatabase db;
        createUserTable(db.connection(), 1);
        db::Transaction tr(db.connection());
        const SampleReport r = addSampleReport(tr, "R");
        db::Query q(tr);
        // One TBL_1 row tied to the file, so the FILES case also shows the user table losing its
        // rows.
        q.execute("insert into TBL_1 (FILE_ID, TBL_3) values (:f, 'ред')", {{"f", r.file}});
        // The member pointer picks the key for this case, so the cell case passes r.cell.
        q.execute(c.remove, {{"id", r.*c.id}});
        for (const QString &table : QString(c.dependents).split(',')) {
            SCOPED_TRACE(table.toStdString());
            EXPECT_EQ(rowCount(tr, table), 0);
        }
        EXPECT_EQ(danglingRows(tr, {1}), 0);
    }
}

// A division or period that still has files cannot go: the files would
// point at nothing. Removing a parent row kind makes its children top-level.
TEST(SchemaTables, ReferencedRowsAreProtectedOrReleased)
{
    TestDatabase db;
    db::Transaction tr(db.connection());
    const SampleReport r = addSampleReport(tr, "R");
    db::Query q(tr);
    // The sample's file refers to this division and period, so both deletes must fail.
    EXPECT_THROW(q.execute("delete from DIVISIONS where DIV_ID = :id", {{"id", r.division}}),
                 db::DbError);
    EXPECT_THROW(q.execute("delete from PERIODS where PERIOD_ID = :id", {{"id", r.period}}),
                 db::DbError);
    EXPECT_EQ(rowCount(tr, "FILES"), 1);

    // A second row kind whose parent is the sample's row kind.
    q.execute("insert into VID (VID_ID, VID_SHIF, SHEET_ID, PARENT_ID) "
              "values (gen_id(GEN_VID_ID, 1), '02', :sheet, :parent)",
              {{"sheet", r.sheet}, {"parent", r.vid}});
    // Deleting the parent leaves the child in place with PARENT_ID cleared.
    q.execute("delete from VID where VID_ID = :id", {{"id", r.vid}});
    EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from VID where VID_SHIF = '02' "
                                      "and PARENT_ID is null"),
              1);
    // Called without a table list, so only the schema's own tables are checked.
    EXPECT_EQ(danglingRows(tr), 0);
}

TEST(SchemaTables, DataViewShowsEachValueWithItsFileAndCell)
{
    TestDatabase db;
    db::Transaction tr(db.connection());
    const SampleReport r = addSampleReport(tr, "R");
    db::Query q(tr);
    // A value without a file row is not shown.
    q.execute("insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (null, :c, 1)",
              {{"c", r.cell}});
    q.execute("select FILE_ID, FILE_NAME, DIV_ID, REPORT_ID, PERIOD_ID, SHEET_ID, CELL_ADDRESS, "
              "CELL_VALUE from DATA_VIEW");
    ASSERT_TRUE(q.next());
    // The view pairs each value with its file, division, report, period, sheet and cell address.
    EXPECT_EQ(q.value("FILE_ID").toLongLong(), r.file);
    EXPECT_EQ(q.value("FILE_NAME").toString(), "R.xls");
    EXPECT_EQ(q.value("DIV_ID").toLongLong(), r.division);
    EXPECT_EQ(q.value("REPORT_ID").toLongLong(), r.report);
    EXPECT_EQ(q.value("PERIOD_ID").toLongLong(), r.period);
    EXPECT_EQ(q.value("SHEET_ID").toLongLong(), r.sheet);
    EXPECT_EQ(q.value("CELL_ADDRESS").toString(), "$C$3");
    // The sample's value 12.5 read back with the column's two decimals.
    EXPECT_EQ(q.numeric("CELL_VALUE").toString(), "12.50");
    EXPECT_FALSE(q.next());
}
