// Rows for the schema tests and the dangling-reference count.
#include "sampledata.h"

#include "db/connection.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/storedproc.h"
#include "db/transaction.h"

namespace nolt {

namespace {

// Sets each input by its parameter name, runs the procedure and returns the named output as a
// 64-bit integer.
qint64 call(db::Transaction &tr, const QString &proc, const QVariantMap &inputs,
            const QString &output)
{
    db::StoredProc p(tr, proc);
    for (auto it = inputs.begin(); it != inputs.end(); ++it)
        p.setParam(it.key(), it.value());
    p.execute();
    return p.value(output).toLongLong();
}

// Returns the first column of the first row, such as an id from "returning", or 0 when the
// statement gives no row.
qint64 insertReturning(db::Transaction &tr, const QString &sql, const QVariantMap &params)
{
    db::Query q(tr);
    q.execute(sql, params);
    if (!q.next())
        return 0;
    return q.value(0).toLongLong();
}

} // namespace

// The order is forced by the keys. The report comes before its sheet, and the sheet before its vid
// and column. Those two come before the data cell. The division and period come before the file,
// and the file and cell before the stored value.
SampleReport addSampleReport(db::Transaction &tr, const QString &name)
{
    SampleReport r;
    r.report = call(tr, "PROC_REPORT", {{"REPORT_NAME", name}, {"REPORT_DESC", "описание"}},
                    "REPORT_ID");
    r.sheet = call(tr, "PROC_SHEET",
                   {{"SHEET_NAME", name + " лист"}, {"NEW_SHEET", 1}, {"SHEET_XLS_NAME", "Sheet1"},
                    {"SHEET_DESC", "d"}, {"SHEET_SHIF", "S1"}, {"REPORT_ID", r.report}},
                   "SHEET_ID");
    r.vid = call(tr, "PROC_VID",
                 {{"VID_SHIF", "01"}, {"VID_NAME", "Вид"}, {"VID_DESC", "d"}, {"SHEET_ID", r.sheet}},
                 "VID_ID");
    r.column = call(tr, "PROC_COLUMNS",
                    {{"COLUMN_SHIF", "1"}, {"COLUMN_NAME", "Колона"}, {"COLUMN_DESC", "d"},
                     {"SHEET_ID", r.sheet}},
                    "COLUMN_ID");
    r.cell = insertReturning(
        tr,
        "insert into DATA_CELLS (CELL_SHIF, CELL_NAME, CELL_ADDRESS, VID_ID, COLUMN_ID, SHEET_ID) "
        "values ('c', 'клетка', '$C$3', :vid, :col, :sheet) returning CELL_ID",
        {{"vid", r.vid}, {"col", r.column}, {"sheet", r.sheet}});
    // DIV_SHIF gets the first 10 characters of the name: "Отчет за годината" gives "Отчет за г".
    r.division = insertReturning(
        tr, "insert into DIVISIONS (DIV_SHIF, DIV_LONG_NAME) values (:shif, :name) returning DIV_ID",
        {{"shif", name.left(10)}, {"name", "Поделение " + name}});
    // The period comes from a procedure that returns rows. Its cursor is closed before the file is
    // added.
    db::Query period(tr);
    period.execute("select PID from PROC_ADD_PERIOD(:name)", {{"name", "Период " + name}});
    period.next();
    r.period = period.value(0).toLongLong();
    period.close();
    r.file = call(tr, "PROC_FILES",
                  {{"DIV_ID", r.division}, {"REPORT_ID", r.report}, {"PERIOD_ID", r.period},
                   {"FILE_NAME", name + ".xls"}},
                  "FILE_ID");

    db::Query q(tr);
    // These three keys are shared by the info-cell and check-cell rows.
    const QVariantMap refs{{"vid", r.vid}, {"col", r.column}, {"sheet", r.sheet}};
    q.execute("insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (:file, :cell, 12.5)",
              {{"file", r.file}, {"cell", r.cell}});
    // The values are positional, so they must follow the column order of INF_CELLS, and below that
    // of CHECK_CELLS.
    q.execute("insert into INF_CELLS values (null, 'i', 'инфо', null, '$A$1', :vid, :col, :sheet)",
              refs);
    q.execute("insert into CHECK_CELLS values (null, 'k', 'проверка', null, '$A$2', :vid, :col, "
              ":sheet)",
              refs);
    // The key comes from the generator inside the statement itself.
    q.execute("insert into CHECK_REPORT (CR_ID, REPORT_ID, SHEET_NAME, CHECK_ADDRESS, CHECK_VALUE, ACT) "
              "values (gen_id(GEN_CHECK_REPORT_ID, 1), :report, 'Sheet1', '$A$1', 'x', 1)",
              {{"report", r.report}});
    // The new table id is kept for its structure row and its stored slice.
    const qint64 table = insertReturning(
        tr,
        "insert into TABLES (TBL_ID, TBL_NAME, REPORT_ID) "
        "values (gen_id(GEN_TABLE_ID, 1), 'таблица', :report) returning TBL_ID",
        {{"report", r.report}});
    q.execute("insert into TBL_STRUCT (TS_ID, TBL_ID, TS_CELL, TS_TYPE, TS_SIZE) "
              "values (gen_id(GEN_TBL_STRUCT_ID, 1), :t, 3, 'VARCHAR', 100)",
              {{"t", table}});
    q.execute("insert into TBL_SPR (SPR_ID, TBL_ID, SPR_NAME) values (gen_id(GEN_TBL_SPR_ID, 1), :t, 's')",
              {{"t", table}});
    q.execute("insert into CUBE_SPR_DATA (SPR_ID, SHEET_ID, SPR_NAME) "
              "values (gen_id(GEN_CUBE_SPR_DATA_ID, 1), :sheet, 'схема')",
              {{"sheet", r.sheet}});
    // A chain in which each level needs the id of the one before: B3_SPR, then B3_SHEETS, then
    // B3_SUMMARY. The summary refers to $C$3, the address of the sample data cell.
    const qint64 spr = insertReturning(
        tr,
        "insert into B3_SPR (SPR_ID, SPR_NAME, REPORT_ID) "
        "values (gen_id(GEN_B3_SPR, 1), 'транспониране', :report) returning SPR_ID",
        {{"report", r.report}});
    const qint64 b3sheet = insertReturning(
        tr,
        "insert into B3_SHEETS (SHEET_ID, SPR_ID, SHEET_NAME) "
        "values (gen_id(GEN_B3_SHEET_ID, 1), :spr, 'Sheet1') returning SHEET_ID",
        {{"spr", spr}});
    q.execute("insert into B3_SUMMARY (B3_SUMMARY_SHIF, B3_SUMMARY_B3_KEY, SHEET_ID) "
              "values ('c', '$C$3', :s)",
              {{"s", b3sheet}});
    return r;
}

void createUserTable(db::Connection &connection, qint64 n)
{
    const QString t = QString::number(n);
    db::Transaction tr(connection);
    db::Query q(tr);
    // Turns off the query's parameter check for these DDL texts.
    q.setParamCheck(false);
    q.execute("CREATE TABLE TBL_" + t + " (TBL_ID BIGINT NOT NULL PRIMARY KEY, FILE_ID BIGINT, "
              "TBL_3 VARCHAR(100))");
    // The same transaction is committed after the table, after the key and generator, and after
    // the trigger, with the query reused each time. Each later step therefore runs after the
    // objects it names have been committed.
    tr.commit();
    q.execute("alter table TBL_" + t + " add constraint FK_TBL_" + t +
              "_FILES foreign key (FILE_ID) references FILES(FILE_ID) on delete CASCADE on update "
              "CASCADE");
    q.execute("CREATE GENERATOR GEN_TBL_" + t + "_ID");
    tr.commit();
    q.execute("CREATE TRIGGER TBL_" + t + "_ID_BIO FOR TBL_" + t +
              "\nACTIVE BEFORE INSERT POSITION 0\nAS\nbegin\nif (NEW.tbl_id IS NULL) tHEN "
              "NEW.tbl_id = GEN_ID(GEN_TBL_" + t + "_ID,1);\nend");
    tr.commit();
}

// For each listed reference it counts child rows whose column is not null and matches no parent
// key, and it adds up the counts. A null reference never counts. One CELL_DATA row that names a
// deleted DATA_CELLS row adds 1. VID.PARENT_ID points back into VID itself.
qint64 danglingRows(db::Transaction &tr, const QList<qint64> &userTables)
{
    struct Ref
    {
        const char *child;
        const char *column;
        const char *parent;
        const char *key;
    };
    static const Ref refs[] = {
        {"SHEETS", "REPORT_ID", "REPORT", "REPORT_ID"},
        {"VID", "SHEET_ID", "SHEETS", "SHEET_ID"},
        {"VID", "PARENT_ID", "VID", "VID_ID"},
        {"COLUMNS", "SHEET_ID", "SHEETS", "SHEET_ID"},
        {"DATA_CELLS", "VID_ID", "VID", "VID_ID"},
        {"DATA_CELLS", "COLUMN_ID", "COLUMNS", "COLUMN_ID"},
        {"DATA_CELLS", "SHEET_ID", "SHEETS", "SHEET_ID"},
        {"INF_CELLS", "VID_ID", "VID", "VID_ID"},
        {"INF_CELLS", "COLUMN_ID", "COLUMNS", "COLUMN_ID"},
        {"INF_CELLS", "SHEET_ID", "SHEETS", "SHEET_ID"},
        {"CHECK_CELLS", "VID_ID", "VID", "VID_ID"},
        {"CHECK_CELLS", "COLUMN_ID", "COLUMNS", "COLUMN_ID"},
        {"CHECK_CELLS", "SHEET_ID", "SHEETS", "SHEET_ID"},
        {"CHECK_REPORT", "REPORT_ID", "REPORT", "REPORT_ID"},
        {"FILES", "DIV_ID", "DIVISIONS", "DIV_ID"},
        {"FILES", "REPORT_ID", "REPORT", "REPORT_ID"},
        {"FILES", "PERIOD_ID", "PERIODS", "PERIOD_ID"},
        {"CELL_DATA", "FILE_ID", "FILES", "FILE_ID"},
        {"CELL_DATA", "DATACELL_ID", "DATA_CELLS", "CELL_ID"},
        {"DIVISIONS", "REGION_ID", "REGION", "REGION_ID"},
        {"DIVISIONS", "TOWN_ID", "TOWN", "TOWN_ID"},
        {"TABLES", "REPORT_ID", "REPORT", "REPORT_ID"},
        {"TBL_STRUCT", "TBL_ID", "TABLES", "TBL_ID"},
        {"TBL_SPR", "TBL_ID", "TABLES", "TBL_ID"},
        {"CUBE_SPR_DATA", "SHEET_ID", "SHEETS", "SHEET_ID"},
        {"B3_SPR", "REPORT_ID", "REPORT", "REPORT_ID"},
        {"B3_SHEETS", "SPR_ID", "B3_SPR", "SPR_ID"},
        {"B3_SUMMARY", "SHEET_ID", "B3_SHEETS", "SHEET_ID"},
    };
    const auto count = [&](const QString &child, const QString &column, const QString &parent,
                           const QString &key) {
        // Table and column names are joined into the SQL text, so only the fixed names above and
        // TBL_<n> reach it.
        return db::Scalar::integer(tr, "select count(*) from " + child + " c where c." + column +
                                           " is not null and not exists (select 1 from " + parent +
                                           " p where p." + key + " = c." + column + ")");
    };
    qint64 total = 0;
    for (const Ref &r : refs)
        total += count(r.child, r.column, r.parent, r.key);
    // Each given user table adds its FILE_ID reference to FILES.
    for (qint64 n : userTables)
        total += count("TBL_" + QString::number(n), "FILE_ID", "FILES", "FILE_ID");
    return total;
}

qint64 rowCount(db::Transaction &tr, const QString &table)
{
    // The table name goes into the SQL unquoted and unbound, so callers pass only fixed names.
    return db::Scalar::integer(tr, "select count(*) from " + table);
}

} // namespace nolt
